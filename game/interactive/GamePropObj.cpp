/*
 * Looks up the tapped prop's record and passes it to the current level, then destroys the scene
 * object if the record is marked isCanGet. Both lookups come before anything changes, so when one
 * fails the object stays and the tap can be repeated.
 */
#include "game/interactive/GamePropObj.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/serialize/FieldIO.h"
#include "game/data/GamePropDatamanager.h"
#include "game/level/LevelBaseControl.h"
#include "game/level/LevelManager.h"

namespace game {

bool GamePropObj::InteractiveLogic() {
    auto* props = GamePropDatamanager::Instance();
    std::shared_ptr<GamePropData> propData = props ? props->GetDataById(gamePropId) : nullptr;
    if (!propData) {
        eng::Log::Error("GamePropObj %s: prop %d is not in the prop table; nothing given",
                        transform->GetPath().c_str(), gamePropId);
        return true;
    }
    auto* level = LevelManager::Instance() ? LevelManager::Instance()->GetCurLevelControl() : nullptr;
    if (!level) {
        // Without a level the prop would vanish unheld; keep it lying there.
        eng::Log::Error("GamePropObj %s: no level controller to take prop %d", transform->GetPath().c_str(),
                        gamePropId);
        return true;
    }
    level->GetGameProp(propData);
    // Done last, once the level has the record. A prop with isCanGet false stays in the scene, and
    // each further tap hands its record over again.
    if (propData->isCanGet) eng::Destroy(gameObject);
    return true;
}

ENG_REGISTER_COMPONENT(GamePropObj, InteractiveBase, ENG_FIELD(GamePropObj, gamePropId));

}  // namespace game
