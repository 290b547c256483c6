/*
 * Turns an object by a one-finger drag and tests after each turn whether it has come to rest near
 * zero rotation. Update calls TouchInput, which scales the finger's movement and hands it to
 * RotateObj; that method both turns and judges, so no caller can skip the test. Once isCorrect is
 * set, both Update and RotateObj return at once.
 */
#include "game/interactive/TouYingObj.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/serialize/FieldIO.h"
#include "engine/ui/EventSystem.h"
#include "game/interactive/FocusParentObj.h"
#include "game/interactive/MechSupport.h"
#include "game/level/LevelBaseControl.h"

namespace game {

namespace {
// Distance of an angle in [0, 360) from 0, either way round.
float FromZero(float a) { return a <= 180 ? a : std::fabs(a - 360); }
}  // namespace

void TouYingObj::Awake() {
    eng::Transform* up = transform->parent();
    // Two steps up from the parent; a shorter chain leaves up null, and focusObj with it.
    for (int i = 0; i < 2 && up; ++i) up = up->parent();
    focusObj = up ? up->gameObject->GetComponent<FocusParentObj>() : nullptr;
    if (!focusObj)
        eng::Log::Error("%s: no FocusParentObj three levels up; it can never be turned", mech::Who(*this).c_str());
}

void TouYingObj::Update() {
    if (isCorrect) return;
    TouchInput();
}

void TouYingObj::TouchInput() {
    FocusParentObj* focus = focusObj.Get();
    if (eng::Input::touchCount() != 1 || !focus || !focus->isInteractive) return;
    eng::Touch touch = eng::Input::GetTouch(0);
    if (eng::EventSystem::IsPointerOverGameObject(touch.fingerId)) return;
    const float k = touchControlSpeed * eng::DRAG_REFERENCE_STEP;
    // Sideways movement turns about the world y axis with its sign reversed, vertical movement
    // about the world z axis.
    RotateObj(0, -touch.deltaPosition.x * k, touch.deltaPosition.y * k);
}

void TouYingObj::MouseInput() {
    // The mouse axes are the pointer's movement since the last frame.
    const eng::Vec2 now = eng::Input::mousePosition();
    const eng::Vec2 d = now - lastMouse_;
    // Updated before the button test, so movement made while the button was up does not count as
    // part of a drag.
    lastMouse_ = now;
    FocusParentObj* focus = focusObj.Get();
    if (!eng::Input::GetMouseButton(0) || !focus || !focus->isInteractive) return;
    const float k = mouseControlSpeed * eng::DRAG_REFERENCE_STEP;
    RotateObj(0, -d.x * k, d.y * k);
}

void TouYingObj::RotateObj(float x, float y, float z) {
    if (isCorrect) return;
    transform->Rotate(eng::Vec3(x, y, z), eng::Space::World);
    const eng::Vec3 e = transform->localEulerAngles();
    // With offAngle 5, an angle of 357 is 3 away from zero and passes, while 350 is 10 away and
    // fails; all three axes must pass.
    if (FromZero(e.x) > offAngle || FromZero(e.y) > offAngle || FromZero(e.z) > offAngle) return;
    eng::Log::Error("投影正确！！！！！！！");
    // Set before the level is told, so a RotateObj call made in response returns at once.
    isCorrect = true;
    if (LevelBaseControl* level = mech::CurLevel()) level->DoInteractObjLogic(gameObject->name + "_Unlock");
}

ENG_REGISTER_COMPONENT(TouYingObj, ENG_NO_BASE, ENG_FIELD(TouYingObj, mouseControlSpeed),
                       ENG_FIELD(TouYingObj, touchControlSpeed), ENG_FIELD(TouYingObj, offAngle),
                       ENG_FIELD(TouYingObj, isCorrect));

}  // namespace game
