#include "game/level/RoundControl.h"

#include "engine/scene/GameObject.h"
#include "engine/serialize/FieldIO.h"
#include "game/level/LevelBaseControl.h"
#include "game/level/LevelManager.h"

namespace game {

void RoundControl::Start() {
    // Never hide the view the level has already made current.
    if (LevelManager* m = LevelManager::Instance())
        if (LevelBaseControl* level = m->GetCurLevelControl(); level && level->GetCurLevelObj() == this) return;
    gameObject->SetActive(false);
}

}  // namespace game

using game::RoundControl;
ENG_REGISTER_COMPONENT(RoundControl, LevelObjBase);
