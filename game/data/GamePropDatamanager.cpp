/*
 * Fills the prop list from its table and finds records by scanning it, remembering which absent
 * ids were already reported.
 */
#include "game/data/GamePropDatamanager.h"

#include "engine/base/Log.h"
#include "game/data/JsonTools.h"

namespace game {

void GamePropDatamanager::Awake() { allPropDataList = JsonTools::LoadTable<GamePropData>("GamePropData"); }

std::shared_ptr<GamePropData> GamePropDatamanager::GetDataById(int propId) const {
    for (const auto& p : allPropDataList)
        if (p->id == propId) return p;
    // insert().second is true just the first time an id enters the set, which keeps repeated
    // lookups from flooding the log.
    if (reportedMisses_.insert(propId).second) eng::Log::Error("prop table: no prop with id %d", propId);
    return nullptr;
}

}  // namespace game
