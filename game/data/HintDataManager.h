#pragma once
// HintDataManager: the hint table, loaded when the manager is created, in file order.
#include <memory>
#include <vector>

#include "game/core/Singleton.h"
#include "game/data/HintData.h"

namespace game {

class HintDataManager : public Singleton<HintDataManager> {
public:
    std::vector<std::shared_ptr<HintData>> allHintDataList;

    std::shared_ptr<HintData> GetDataById(int hintId) const;
    // A new list of the level's hints by hintIndex ascending; empty when it has none.
    std::vector<std::shared_ptr<HintData>> GetHintDataByLevel(int levelId) const;

protected:
    void Awake() override;
};

}  // namespace game
