/*
 * Loads the dialog lines and answers lookups by scanning them in file order; results share the
 * loaded records instead of copying them.
 */
#include "game/data/DialogDataManager.h"

#include "engine/base/Log.h"
#include "game/data/JsonTools.h"

namespace game {

void DialogDataManager::Awake() { allDialogDataList = JsonTools::LoadTable<DialogData>("DialogData"); }

std::shared_ptr<DialogData> DialogDataManager::GetDataById(int Id) const {
    for (const auto& d : allDialogDataList)
        if (d->id == Id) return d;
    // The set is mutable so this const lookup can remember misses: a second request for id 5
    // inserts nothing and logs nothing.
    if (reportedMisses_.insert(Id).second) eng::Log::Error("dialog table: no line with id %d", Id);
    return nullptr;
}

std::vector<std::shared_ptr<DialogData>> DialogDataManager::GetOpenLevelDialogDatas(int levelId) const {
    std::vector<std::shared_ptr<DialogData>> out;
    for (const auto& d : allDialogDataList)
        if (d->levelId == levelId) out.push_back(d);
    return out;
}

}  // namespace game
