/*
 * Turns the video's id text into subtitle records, parsing it first and then asking
 * SubTitleDataManager for each id.
 */
#include "game/data/VideoData.h"

#include "engine/base/Log.h"
#include "game/data/IdListText.h"
#include "game/data/SubTitleDataManager.h"

namespace game {

std::vector<std::shared_ptr<SubTitleData>> VideoData::GetSubTitleDatas() const {
    std::vector<std::shared_ptr<SubTitleData>> out;
    std::vector<int> ids;
    std::string why;
    if (!IdListText::Parse(subTitleDataStrs, ids, &why)) {
        eng::Log::Error("video %d: subTitleDataStrs: %s", id, why.c_str());
        return out;
    }
    auto* manager = SubTitleDataManager::Instance();
    if (!manager) {
        // A video without subtitles needs no manager, so its absence is logged just when there are
        // ids to look up.
        if (!ids.empty()) eng::Log::Error("video %d: the subtitle table manager is not registered", id);
        return out;
    }
    // A repeated id yields the same shared record again.
    for (int subId : ids)
        if (auto s = manager->GetDataById(subId)) out.push_back(std::move(s));
    return out;
}

}  // namespace game
