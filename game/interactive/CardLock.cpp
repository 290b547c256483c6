/*
 * Passes each tap to the current level controller under the object's name. The controller is
 * looked up again on every tap instead of being cached, so one that appears late or is replaced is
 * still reached.
 */
#include "game/interactive/CardLock.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/serialize/FieldIO.h"
#include "game/level/LevelBaseControl.h"
#include "game/level/LevelManager.h"

namespace game {

bool CardLock::InteractiveLogic() {
    auto* level = LevelManager::Instance() ? LevelManager::Instance()->GetCurLevelControl() : nullptr;
    if (level)
        level->DoInteractObjLogic(gameObject->name);
    else
        eng::Log::Error("CardLock %s: no level controller to report to", transform->GetPath().c_str());
    // The answer is the same when no controller was found and only the error was logged.
    return true;
}

ENG_REGISTER_COMPONENT(CardLock, InteractiveBase);

}  // namespace game
