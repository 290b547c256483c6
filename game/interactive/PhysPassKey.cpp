/*
 * Turns a wheel by one step per accepted tap and lets the lock test the combination once the turn
 * has finished. Awake finds the lock and derives the number of positions; InteractiveLogic starts
 * the tween and advances curIndex straight away. The lock compares curIndex, not the angle, so the
 * two must stay in step.
 */
#include "game/interactive/PhysPassKey.h"

#include <cmath>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/serialize/FieldIO.h"
#include "engine/tween/TransformTweens.h"
#include "game/audio/AudioManager.h"
#include "game/interactive/MechSupport.h"
#include "game/interactive/PhysPassLock.h"

namespace game {

namespace {
constexpr float TURN_SECONDS = 0.3f;
using mech::AngleAbout;
}  // namespace

void PhysPassKey::Awake() {
    eng::Transform* up = transform->parent();
    PhysPassLock* lock = up ? up->gameObject->GetComponent<PhysPassLock>() : nullptr;
    if (!lock && up && up->parent()) lock = up->parent()->gameObject->GetComponent<PhysPassLock>();
    curPassLock = lock;
    if (!lock) eng::Log::Error("%s: no PhysPassLock on the parent or grandparent object", mech::Who(*this).c_str());
    const float step = std::fabs(rotateAngle);
    // Written as a negated comparison so that a NaN angle is refused along with 0.
    if (!(step > 0) || step > 360) {
        eng::Log::Error("%s: rotateAngle %g cannot step a wheel; it will not turn", mech::Who(*this).c_str(),
                        rotateAngle);
        broken_ = true;
        indexMax = 0;
        return;
    }
    // Keeps the sign of rotateAngle: -36 gives -10, which is why the tap code takes the absolute
    // value. The range check above guarantees at least 1 in magnitude, so the modulo never divides
    // by zero.
    indexMax = static_cast<int>(360.0f / rotateAngle);
}

bool PhysPassKey::InteractiveLogic() {
    PhysPassLock* lock = curPassLock.Get();
    if (!lock || broken_ || lock->isCorrect) return false;
    // Taps during a turn are dropped, because the next target is computed from the current angle
    // and would otherwise start from a half-finished step.
    if (curTween && curTween->IsActive()) return false;
    const int axis = isRotateX ? 0 : (isRotateY ? 1 : 2);
    eng::Vec3 target(0);
    target[axis] = std::fmod(AngleAbout(transform->localRotation(), axis) - rotateAngle, 360.0f);
    if (auto* audio = AudioManager::Instance())
        audio->PlayVoice(AudioManager::physPassLock, AudioType::Variable, nullptr, true, ClipType::Sound);
    eng::Ref<PhysPassLock> lockRef(lock);
    curTween = eng::tween::DOLocalRotate(transform, target, TURN_SECONDS);
    // The lock is looked up again through the Ref when the turn ends, as it may have been
    // destroyed meanwhile.
    curTween->SetLink(this).OnComplete([lockRef] {
        if (PhysPassLock* l = lockRef.Get()) l->CheckPassWord();
    });
    curIndex = (curIndex + 1) % std::abs(indexMax);
    return false;
}

ENG_REGISTER_COMPONENT(PhysPassKey, InteractiveBase, ENG_FIELD(PhysPassKey, curIndex),
                       ENG_FIELD(PhysPassKey, isRotateX), ENG_FIELD(PhysPassKey, isRotateY),
                       ENG_FIELD(PhysPassKey, rotateAngle));

}  // namespace game
