/*
 * Turns one wheel a step per tap and has the box check the combination. The value compared is
 * curRotateIndex, which counts steps and is not derived from the angle, so an accepted tap must
 * both turn the wheel and advance the count. With isNoTween the turn and the check happen at once;
 * otherwise the wheel turns over 0.3 s and the check waits for the end.
 */
#include "game/interactive/PasswordBoxKey.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/serialize/FieldIO.h"
#include "engine/tween/TransformTweens.h"
#include "game/audio/AudioManager.h"
#include "game/interactive/MechSupport.h"
#include "game/interactive/PasswordBox.h"

namespace game {

namespace {
constexpr float TURN_SECONDS = 0.3f;
using mech::AngleAbout;
}  // namespace

void PasswordBoxKey::Awake() {
    eng::Transform* up = transform->parent();
    eng::Transform* upUp = up ? up->parent() : nullptr;
    curPasswordBox = upUp ? upUp->gameObject->GetComponent<PasswordBox>() : nullptr;
    if (!curPasswordBox) eng::Log::Error("%s: no PasswordBox on the grandparent object", mech::Who(*this).c_str());
    // Only the size of the step divides the circle; the sign of rotateAngle sets the direction.
    // The negated test below also refuses NaN, which fails every comparison.
    const float step = std::fabs(rotateAngle);
    // 0 would divide by zero; more than a full turn leaves no position at all.
    if (!(step > 0) || step > 360) {
        eng::Log::Error("%s: rotateAngle %g cannot step a wheel; it will not turn", mech::Who(*this).c_str(),
                        rotateAngle);
        broken_ = true;
        rotateTotalIndex = 0;
        return;
    }
    // The highest index, not the count: 90 degrees gives 360 / 90 - 1 = 3, so the index runs 0, 1,
    // 2, 3 and back to 0.
    rotateTotalIndex = static_cast<int>(360.0f / step) - 1;
}

bool PasswordBoxKey::InteractiveLogic() {
    PasswordBox* box = curPasswordBox.Get();
    if (!box || broken_ || box->isOpen) return false;
    auto* audio = AudioManager::Instance();
    if (isNoTween) {
        if (isX) {
            transform->Rotate(eng::Vec3(rotateAngle, 0, 0));
            if (isY) transform->Rotate(eng::Vec3(0, rotateAngle, 0));
        } else if (isY) {
            transform->Rotate(eng::Vec3(0, rotateAngle, 0));
        } else {
            transform->Rotate(eng::Vec3(0, 0, rotateAngle));
        }
        if (audio) audio->PlayVoice(AudioManager::physPassLock, AudioType::Variable, nullptr, true, ClipType::Sound);
        // The count must move before the check, which reads it.
        curRotateIndex = (curRotateIndex + 1) % (rotateTotalIndex + 1);
        box->CheckPassWord();
        return false;
    }
    // A tap during a turn is dropped before the count changes, so the turns and the count stay in
    // step.
    if (curTween && curTween->IsActive()) return false;
    // Snap onto the one axis the wheel turns about (X first, then Y, when both are set).
    int axis = 2;
    if (isX) {
        transform->SetLocalEulerAngles(eng::Vec3(AngleAbout(transform->localRotation(), 0), 0, 0));
        axis = 0;
    }
    if (isY) {
        transform->SetLocalEulerAngles(eng::Vec3(0, AngleAbout(transform->localRotation(), 1), 0));
        axis = 1;
    }
    if (axis == 2) transform->SetLocalEulerAngles(eng::Vec3(0, 0, AngleAbout(transform->localRotation(), 2)));
    // The other two axes stay 0, matching the snap above. From 30 degrees with a rotateAngle of 90
    // the target is -60. fmod removes whole turns and keeps the sign, so -390 would become -30.
    eng::Vec3 target(0);
    target[axis] = std::fmod(AngleAbout(transform->localRotation(), axis) - rotateAngle, 360.0f);
    if (audio) audio->PlayVoice(AudioManager::physPassLock, AudioType::Variable, nullptr, true, ClipType::Sound);
    // The callback holds a reference instead of the raw pointer, so a box destroyed during the
    // turn is skipped.
    eng::Ref<PasswordBox> boxRef(box);
    curTween = eng::tween::DOLocalRotate(transform, target, TURN_SECONDS);
    curTween->SetLink(this).OnComplete([boxRef] {
        if (PasswordBox* b = boxRef.Get()) b->CheckPassWord();
    });
    // Advanced while the wheel is still turning, so the check at the end of the turn reads the new
    // value.
    curRotateIndex = (curRotateIndex + 1) % (rotateTotalIndex + 1);
    return false;
}

ENG_REGISTER_COMPONENT(PasswordBoxKey, InteractiveBase, ENG_FIELD(PasswordBoxKey, rotateAngle),
                       ENG_FIELD(PasswordBoxKey, curRotateIndex), ENG_FIELD(PasswordBoxKey, isNoTween),
                       ENG_FIELD(PasswordBoxKey, isX), ENG_FIELD(PasswordBoxKey, isY));

}  // namespace game
