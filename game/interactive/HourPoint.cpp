/*
 * Tracks the hand's angle as a number beside the transform and judges the time by that number, not
 * by the pose. CheckIsTrue locks the hand on a match.
 */
#include "game/interactive/HourPoint.h"

#include <cmath>

#include "engine/scene/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/serialize/FieldIO.h"

namespace game {

namespace {
constexpr float HOUR_STEP = 30;      // degrees per tap
constexpr float ACCEPTED_HOUR = 120; // four o'clock
}  // namespace

void HourPoint::Awake() { needRotateAngle = ACCEPTED_HOUR; }

bool HourPoint::InteractiveLogic() {
    if (haveReceive) return true;
    // 330 + 30 wraps to 0. Multiples of 30 this small are exact in a float, which lets CheckIsTrue
    // compare without a tolerance.
    curRotateAngle = std::fmod(curRotateAngle + HOUR_STEP, 360.0f);
    transform->Rotate(eng::Vec3(0, -HOUR_STEP, 0), eng::Space::Self);
    return true;
}

bool HourPoint::CheckIsTrue() {
    if (curRotateAngle != needRotateAngle) return false;
    haveReceive = true;
    CallToLevel();
    return true;
}

ENG_REGISTER_COMPONENT(HourPoint, InteractiveBase, ENG_FIELD(HourPoint, curRotateAngle),
                       ENG_FIELD(HourPoint, haveReceive));

}  // namespace game
