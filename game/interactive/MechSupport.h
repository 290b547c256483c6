#pragma once
// Small helpers shared by the mechanisms (clock, fuses, stove, fire, reveal, combination wheels).
#include <string>

#include "engine/math/Math.h"

namespace eng {
class Component;
}

namespace game {

class LevelBaseControl;

namespace mech {

// The current level controller, or null when no level scene is current.
LevelBaseControl* CurLevel();
// Logs a content error naming the object when propId is not in the prop table; true when it is
// (or when no prop table exists to ask, as in bare scenes).
bool CheckPropId(const eng::Component& who, const char* field, int propId);
// "<Type> <path>" of a component, for messages.
std::string Who(const eng::Component& who);
// The turn about one local axis (0 x, 1 y, 2 z) in degrees, read from the rotation itself:
// Euler angles flip past a quarter turn about X, which would send a drum back the way it came.
float AngleAbout(eng::Quat q, int axis);

}  // namespace mech
}  // namespace game
