/*
 * Gives the mechanisms a null-tolerant way to the current level, a prop-table check, a name for
 * log messages and the turn about one axis.
 */
#include "game/interactive/MechSupport.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "game/data/GamePropDatamanager.h"
#include "game/level/LevelManager.h"

namespace game::mech {

LevelBaseControl* CurLevel() {
    auto* manager = LevelManager::Instance();
    return manager ? manager->GetCurLevelControl() : nullptr;
}

bool CheckPropId(const eng::Component& who, const char* field, int propId) {
    auto* props = GamePropDatamanager::Instance();
    if (!props || props->GetDataById(propId)) return true;
    eng::Log::Error("%s: %s %d is not in the prop table", Who(who).c_str(), field, propId);
    return false;
}

std::string Who(const eng::Component& who) { return who.TypeName() + " " + who.transform->GetPath(); }

float AngleAbout(eng::Quat q, int axis) {
    // For a turn a about this axis alone, s is sin(a/2) and w is cos(a/2): at 90 degrees both are
    // about 0.707, atan2 gives 45 degrees and doubling restores 90.
    const float s = axis == 0 ? q.x : (axis == 1 ? q.y : q.z);
    return glm::degrees(2.0f * std::atan2(s, q.w));
}

}  // namespace game::mech
