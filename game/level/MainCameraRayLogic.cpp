#include "game/level/MainCameraRayLogic.h"

#include "engine/input/Input.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/serialize/FieldIO.h"
#include "game/level/CameraControl.h"
#include "game/level/InteractiveBase.h"

namespace game {

void MainCameraRayLogic::Awake() {
    CameraRayLogic::Awake();
    eng::Transform* up1 = transform->parent();
    eng::Transform* up2 = up1 ? up1->parent() : nullptr;
    if (up2) cameraControl = up2->GetComponent<CameraControl>();
    if (!cameraControl) eng::Log::Error("%s: MainCameraRayLogic needs a CameraControl two levels up", transform->GetPath().c_str());
}

void MainCameraRayLogic::TouchInput() {
    if (CameraControl* cc = cameraControl.Get(); cc && cc->isRotateCamera) return WatchDuringTurn();
    if (heldTap) ActOnHeldTap();
    pressBeganInTurn = false;
    CameraRayLogic::TouchInput();
}

void MainCameraRayLogic::WatchDuringTurn() {
    // Whatever was pressed before the turn began is the swipe that turns the view.
    if (!pressBeganInTurn) curClickObj.Reset();
    if (eng::Input::touchCount() != 1) {
        curClickObj.Reset();
        pressBeganInTurn = false;
        return;
    }
    eng::Touch touch = eng::Input::GetTouch(0);
    if (isNeedCheckUi && IsOverUi(touch.fingerId)) return;
    if (touch.phase == eng::TouchPhase::Began) {
        PressAt(touch.position);
        pressBeganInTurn = true;
    } else if (touch.phase == eng::TouchPhase::Ended) {
        eng::GameObject* hit = Pick(touch.position);
        // A second swipe during the turn travels: only a touch that stays put is a tap.
        bool still = glm::length(touch.position - pressPos) <= RIPPLE_TAP_SLOP;
        if (pressBeganInTurn && still && hit && hit == curClickObj.Get() &&
            eng::Time::time() - firstClickTime <= clickEffOff && hit->GetComponent<InteractiveBase>()) {
            heldTap = hit;
            heldTapPos = touch.position;
        }
        curClickObj.Reset();
        pressed = false;
        pressBeganInTurn = false;
    }
}

void MainCameraRayLogic::ActOnHeldTap() {
    eng::GameObject* obj = heldTap.Get();
    heldTap.Reset();
    hoverDirty = true;
    // The turn is over: the tap counts if its object still stands where the finger was.
    if (!obj || !obj->IsActiveInHierarchy() || Pick(heldTapPos) != obj) return;
    if (auto* interactive = obj->GetComponent<InteractiveBase>()) interactive->DoInteractive();
}

void MainCameraRayLogic::MouseInput() {
    if (CameraControl* cc = cameraControl.Get(); cc && cc->isRotateCamera) return;
    CameraRayLogic::MouseInput();
}

}  // namespace game

using game::MainCameraRayLogic;
ENG_REGISTER_COMPONENT(MainCameraRayLogic, CameraRayLogic);
