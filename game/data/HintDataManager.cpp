/*
 * Loads the hint table and serves hints singly or per level, sharing the loaded records; an
 * unknown id gives null without a log entry.
 */
#include "game/data/HintDataManager.h"

#include <algorithm>

#include "game/data/JsonTools.h"

namespace game {

void HintDataManager::Awake() { allHintDataList = JsonTools::LoadTable<HintData>("HintData"); }

std::shared_ptr<HintData> HintDataManager::GetDataById(int hintId) const {
    for (const auto& h : allHintDataList)
        if (h->id == hintId) return h;
    return nullptr;
}

std::vector<std::shared_ptr<HintData>> HintDataManager::GetHintDataByLevel(int levelId) const {
    std::vector<std::shared_ptr<HintData>> out;
    for (const auto& h : allHintDataList)
        if (h->levelId == levelId) out.push_back(h);
    // Only the new list is sorted, so the table keeps file order. Stability matters for equal
    // indexes: 2, 1, 1 becomes 1, 1, 2 with the two 1s in file order.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a->hintIndex < b->hintIndex; });
    return out;
}

}  // namespace game
