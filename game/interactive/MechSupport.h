#pragma once
// Small helpers shared by the clock, fuse, stove, fire and reveal mechanisms.
#include <string>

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

}  // namespace mech
}  // namespace game
