#include "game/level/CameraRayLogic.h"

#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/serialize/FieldIO.h"
#include "engine/time/Time.h"
#include "engine/ui/EventSystem.h"
#include "game/level/InteractiveBase.h"

namespace game {

void CameraRayLogic::Awake() { curCamera = GetComponent<eng::Camera>(); }

void CameraRayLogic::Update() { TouchInput(); }

bool CameraRayLogic::IsOverUi(int fingerId) { return eng::EventSystem::IsPointerOverGameObject(fingerId); }

eng::GameObject* CameraRayLogic::Pick(eng::Vec2 screen) const {
    eng::Camera* cam = curCamera.Get();
    if (!cam) return nullptr;
    eng::RaycastHit hit;
    if (!eng::Physics::Raycast(cam->ScreenPointToRay(screen), hit)) return nullptr;
    return hit.collider->gameObject;
}

void CameraRayLogic::PressAt(eng::Vec2 screen) {
    if (eng::GameObject* hit = Pick(screen)) {
        curClickObj = hit;
        firstClickTime = eng::Time::time();
    }
}

void CameraRayLogic::ReleaseAt(eng::Vec2 screen) {
    eng::GameObject* hit = Pick(screen);
    if (hit && hit == curClickObj.Get() && eng::Time::time() - firstClickTime <= clickEffOff)
        if (auto* interactive = hit->GetComponent<InteractiveBase>()) interactive->DoInteractive();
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
