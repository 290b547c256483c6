#pragma once
// DialogDataManager: the dialog table, loaded when the manager is created, in file order.
#include <memory>
#include <set>
#include <vector>

#include "game/core/Singleton.h"
#include "game/data/DialogData.h"

namespace game {

class DialogDataManager : public Singleton<DialogDataManager> {
public:
    std::vector<std::shared_ptr<DialogData>> allDialogDataList;

    // The first line with that id, or null (logged once per id: an id without a line shows
    // nothing).
    std::shared_ptr<DialogData> GetDataById(int Id) const;
    // A new list of the level's opening lines, in file order; empty when there is none.
    std::vector<std::shared_ptr<DialogData>> GetOpenLevelDialogDatas(int levelId) const;

protected:
    void Awake() override;

private:
    mutable std::set<int> reportedMisses_;
};

}  // namespace game
