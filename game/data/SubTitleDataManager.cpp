/*
 * Loads the subtitle table and looks subtitles up by id, remembering the misses.
 */
#include "game/data/SubTitleDataManager.h"

#include "engine/base/Log.h"
#include "game/data/JsonTools.h"

namespace game {

void SubTitleDataManager::Awake() { allsubTitleDataList = JsonTools::LoadTable<SubTitleData>("SubTitleData"); }

std::shared_ptr<SubTitleData> SubTitleDataManager::GetDataById(int propId) const {
    for (const auto& s : allsubTitleDataList)
        if (s->id == propId) return s;
    // The insert succeeds just for an id not yet in the set, so a repeated miss stays silent.
    if (reportedMisses_.insert(propId).second) eng::Log::Error("subtitle table: no subtitle with id %d", propId);
    return nullptr;
}

}  // namespace game
