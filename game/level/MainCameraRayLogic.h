#pragma once
// The tap picking of the level camera: like CameraRayLogic, but idle while the view turns.
#include "game/level/CameraRayLogic.h"

namespace game {

class CameraControl;

class MainCameraRayLogic : public CameraRayLogic {
public:
    void MouseInput() override;
    void TouchInput() override;

protected:
    void Awake() override;

private:
    eng::Ref<CameraControl> cameraControl;  // on the object two levels up (the rig root)
};

}  // namespace game
