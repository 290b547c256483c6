#pragma once
// SubTitleDataManager: the subtitle table, loaded when the manager is created, in file order.
#include <memory>
#include <set>
#include <vector>

#include "game/core/Singleton.h"
#include "game/data/SubTitleData.h"

namespace game {

class SubTitleDataManager : public Singleton<SubTitleDataManager> {
public:
    std::vector<std::shared_ptr<SubTitleData>> allsubTitleDataList;

    // The first subtitle with that id, or null (logged once per id).
    std::shared_ptr<SubTitleData> GetDataById(int propId) const;

protected:
    void Awake() override;

private:
    mutable std::set<int> reportedMisses_;
};

}  // namespace game
