#include "game/data/VideoDataManager.h"

#include "game/core/FatalContentError.h"
#include "game/data/IdListText.h"
#include "game/data/JsonTools.h"

namespace game {

void VideoDataManager::Awake() {
    auto list = JsonTools::LoadTable<VideoData>("VideoData");
    // Subtitle ids that are no numbers are a fault of the table, found now rather than mid-video.
    for (size_t i = 0; i < list.size(); i++) {
        std::vector<int> ids;
        std::string why;
        if (!IdListText::Parse(list[i]->subTitleDataStrs, ids, &why)) {
            FatalContentError::Report(JsonTools::TableSource("VideoData") + ": record " + std::to_string(i + 1) +
                                      ": field \"subTitleDataStrs\": " + why);
            list.clear();
            break;
        }
    }
    allVideoDataList = std::move(list);
}

std::shared_ptr<VideoData> VideoDataManager::GetDataById(int id) const {
    for (const auto& v : allVideoDataList)
        if (v->id == id) return v;
    return nullptr;
}

}  // namespace game
