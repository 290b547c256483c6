#pragma once
// LevelObjBase: one view of a level — a standpoint for the camera rig ("cameraControlPos") and
// the rest pose of its zoom root ("cameraControlPos/cameraZoomPos").
#include "engine/scene/Component.h"

namespace game {

class CameraControl;

class LevelObjBase : public eng::Component {
public:
    float cameraMaxZoomDis = 1;  // how far the zoom root may move forward, set in the scene

    CameraControl* CurCamera();
    // Shows the view and hands the camera its anchors.
    void MoveInCamera();
    void MoveOutCamera();

protected:
    void Awake() override;

    eng::Ref<eng::Transform> cameraControlPos;
    eng::Ref<eng::Transform> cameraZoomPos;
    eng::Ref<CameraControl> curCamera;
};

}  // namespace game
