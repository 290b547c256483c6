#pragma once
// PropMessagePanel: shows a prop just obtained or looked at: its localised name with either
// the 2D picture or, for props marked for 3D, the turning model seen by a RendererGameProp
// rig ("Prefabs/RenderCamera") through a raw image.
#include <memory>

#include "engine/math/Math.h"
#include "game/level/LevelHud.h"
#include "game/ui/UIBase.h"

namespace eng {
class Image;
class RawImage;
class Text;
}  // namespace eng

namespace game {

struct GamePropData;
class RendererGameProp;

class PropMessagePanel : public UIBase, public LevelPropMessage {
public:
    // Right after opening, before the first frame.
    void SetData(std::shared_ptr<GamePropData> curGamePropData) override;

    RendererGameProp* GetRenderer() const { return renderer.Get(); }

protected:
    void Awake() override;
    void Start() override;

private:
    void FitPicture();

    std::shared_ptr<GamePropData> curGamePropData;
    eng::Image* propImage = nullptr;          // "propImage"
    eng::Text* imageText = nullptr;           // "propImage/nameText"
    eng::GameObject* okBtn = nullptr;         // "okBtn"
    eng::GameObject* render3DTexture = nullptr;  // "RawImage"
    eng::Text* renderText = nullptr;          // "RawImage/rawName"
    eng::Ref<RendererGameProp> renderer;      // the rig made for a 3D prop
    eng::Vec2 pictureBox{0};                  // the 2D picture's box in the template
};

}  // namespace game
