#pragma once
// SubTitleData: one subtitle of a story video.
#include <string>
#include <tuple>

#include "game/data/JsonField.h"

namespace game {

struct SubTitleData {
    int id = 0;
    std::string languageKey;  // key of the subtitle text
    float showTime = 0;       // seconds from the start of the video
    float hideTime = 0;       // seconds it stays once shown

    static auto JsonFields() {
        return std::make_tuple(GAME_JSON_FIELD(SubTitleData, id), GAME_JSON_FIELD(SubTitleData, languageKey),
                               GAME_JSON_FIELD(SubTitleData, showTime), GAME_JSON_FIELD(SubTitleData, hideTime));
    }
};

}  // namespace game
