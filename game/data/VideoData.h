#pragma once
// VideoData: one story video and its subtitles.
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "game/data/JsonField.h"

namespace game {

struct SubTitleData;

struct VideoData {
    int id = 0;                    // VideoDataConst::START_VIDEO or END_VIDEO
    std::string videoName;         // clip at "Videos/" + videoName
    std::string subTitleDataStrs;  // subtitle ids separated by "::" (empty pieces skipped)
    float endTime = 0;             // seconds from the start of the video until the panel closes

    static auto JsonFields() {
        return std::make_tuple(GAME_JSON_FIELD(VideoData, id), GAME_JSON_FIELD(VideoData, videoName),
                               GAME_JSON_FIELD(VideoData, subTitleDataStrs), GAME_JSON_FIELD(VideoData, endTime));
    }

    // The video's subtitles in listed order; ids without a subtitle are left out (and logged).
    std::vector<std::shared_ptr<SubTitleData>> GetSubTitleDatas() const;
};

}  // namespace game
