#pragma once
// The tap picking of the level camera: like CameraRayLogic, but nothing is acted on while the
// view turns. A tap made during the turn is not lost: it is kept and acted on when the turn
// ends, if its object is still under the finger then. The swipe that started the turn is
// never a tap.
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
    void WatchDuringTurn();
    void ActOnHeldTap();

    eng::Ref<CameraControl> cameraControl;  // on the object two levels up (the rig root)
    bool pressBeganInTurn = false;
    eng::Ref<eng::GameObject> heldTap;  // tapped during the turn, acted on after it
    eng::Vec2 heldTapPos{0};
};

}  // namespace game
