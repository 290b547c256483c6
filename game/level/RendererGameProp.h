#pragma once
// RendererGameProp: the rig of the template "Prefabs/RenderCamera" that shows a prop's 3D
// model on the inspection panel. Its camera is a child of the pivot "renderPos" and the model
// is not, so turning the pivot with a finger swings the camera around the still model.
// Models of props that cannot be taken are cached by the level and reused; takeable ones are
// made fresh and destroyed with the rig. Each model is fitted to the picture (PropFraming).
#include <memory>

#include "engine/scene/Component.h"

namespace eng {
class Camera;
class Transform;
}  // namespace eng

namespace game {

struct GamePropData;
class LevelBaseControl;

class RendererGameProp : public eng::Component {
public:
    float mouseControlSpeed = 1;   // a mouse variant the frame step does not use
    float touchControlSpeed = 10;  // degrees per pixel of finger movement per second of frame

    // Before the rig's first frame.
    void SetData(std::shared_ptr<GamePropData> gamePropData);
    eng::GameObject* CurRenderObj() const { return curRenderObj.Get(); }
    eng::Transform* RenderRoot() const { return renderRoot; }
    eng::Camera* RenderCamera() const { return renderCamera; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void FrameModel(eng::GameObject* model);

    eng::Transform* renderRoot = nullptr;  // "renderPos"
    eng::Camera* renderCamera = nullptr;   // "renderPos/RenderCamera"
    std::shared_ptr<GamePropData> gamePropData;
    eng::Ref<eng::GameObject> curRenderObj;
    eng::Ref<LevelBaseControl> curLevelControl;
    bool cachedModel = false;  // the model belongs to the level's cache: switched off, not destroyed
};

}  // namespace game
