#include "game/level/CameraRayLogic.h"

#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/serialize/FieldIO.h"
#include "engine/time/Time.h"
#include "engine/ui/EventSystem.h"
#include "game/level/InteractiveBase.h"
#include "game/level/PlayCues.h"
#include "game/ui/PointerCursor.h"

namespace game {

void CameraRayLogic::Awake() {
    curCamera = GetComponent<eng::Camera>();
    PointerCursor::Install();
}

void CameraRayLogic::Update() {
    TouchInput();
    HoverCursor();
}

void CameraRayLogic::OnDisable() {
    // The rig of a level that ends leaves the pointer as it found it.
    if (hovering) PointerCursor::SetWorldHand(false);
    hovering = false;
}

void CameraRayLogic::OnDestroy() { OnDisable(); }

void CameraRayLogic::HoverCursor() {
    // The mouse only: a finger has no pointer to change. A held button is a drag.
    eng::Vec2 at = eng::Input::mousePosition();
    bool moved = at != lastHoverPos;
    lastHoverPos = at;
    if (!moved && !hoverDirty) return;
    hoverDirty = false;
    bool hand = false;
    // Only the camera the player looks through (others see a prop up close, say).
    if (curCamera.Get() != eng::Camera::main()) return;
    if (!eng::Input::GetMouseButton(0) && !(isNeedCheckUi && IsOverUi(-1)))
        if (eng::GameObject* hit = Pick(at)) hand = hit->GetComponent<InteractiveBase>() != nullptr;
    if (hand != hovering) PointerCursor::SetWorldHand(hand);
    hovering = hand;
}

bool CameraRayLogic::IsOverUi(int fingerId) { return eng::EventSystem::IsPointerOverGameObject(fingerId); }

eng::GameObject* CameraRayLogic::Pick(eng::Vec2 screen) const {
    eng::Camera* cam = curCamera.Get();
    if (!cam) return nullptr;
    eng::RaycastHit hit;
    if (!eng::Physics::Raycast(cam->ScreenPointToRay(screen), hit)) return nullptr;
    return hit.collider->gameObject;
}

void CameraRayLogic::PressAt(eng::Vec2 screen) {
    pressPos = screen;
    pressTime = eng::Time::time();
    pressed = true;
    if (eng::GameObject* hit = Pick(screen)) {
        curClickObj = hit;
        firstClickTime = eng::Time::time();
    }
}

void CameraRayLogic::ReleaseAt(eng::Vec2 screen) {
    eng::GameObject* hit = Pick(screen);
    bool wasPressed = pressed;
    pressed = false;
    hoverDirty = true;  // what lies under the pointer may have changed
    if (hit && hit == curClickObj.Get() && eng::Time::time() - firstClickTime <= clickEffOff)
        if (auto* interactive = hit->GetComponent<InteractiveBase>()) {
            interactive->DoInteractive();
            return;
        }
    // A tap (not a swipe) that found nothing to interact with still gets an answer.
    bool tap = wasPressed && glm::length(screen - pressPos) <= RIPPLE_TAP_SLOP && eng::Time::time() - pressTime <= clickEffOff;
    bool interactive = hit && hit->GetComponent<InteractiveBase>();
    if (tap && !interactive)
        if (PlayCues* cues = PlayCues::Current()) cues->ShowRipple(screen);
}

void CameraRayLogic::TouchInput() {
    if (eng::Input::touchCount() != 1) {
        curClickObj.Reset();
        return;
    }
    eng::Touch touch = eng::Input::GetTouch(0);
    if (isNeedCheckUi && IsOverUi(touch.fingerId)) return;
    if (touch.phase == eng::TouchPhase::Began)
        PressAt(touch.position);
    else if (touch.phase == eng::TouchPhase::Ended)
        ReleaseAt(touch.position);
}

void CameraRayLogic::MouseInput() {
    if (isNeedCheckUi && IsOverUi(-1)) return;
    if (eng::Input::GetMouseButtonDown(0)) {
        PressAt(eng::Input::mousePosition());
    } else if (eng::Input::GetMouseButtonUp(0)) {
        ReleaseAt(eng::Input::mousePosition());
        curClickObj.Reset();
    }
}

}  // namespace game

using game::CameraRayLogic;
ENG_REGISTER_COMPONENT(CameraRayLogic, ENG_NO_BASE, ENG_FIELD(CameraRayLogic, isNeedCheckUi));
