/*
 * Loads the level table once and answers lookups by level number with a linear search.
 */
#include "game/data/LevelDataManager.h"

#include <algorithm>

#include "game/data/JsonTools.h"

namespace game {

void LevelDataManager::Awake() {
    allLevelDataList = JsonTools::LoadTable<LevelData>("LevelData");
    // A stable sort keeps records with equal levelNum in table order, so the lookup returns the
    // one listed first.
    std::stable_sort(allLevelDataList.begin(), allLevelDataList.end(),
                     [](const auto& a, const auto& b) { return a->levelNum < b->levelNum; });
}

std::shared_ptr<LevelData> LevelDataManager::GetLevelDataByLevelNum(int levelNum) const {
    for (const auto& l : allLevelDataList)
        if (l->levelNum == levelNum) return l;
    return nullptr;
}

}  // namespace game
