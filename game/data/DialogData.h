#pragma once
// DialogData: one dialog line (a thought of the player character).
#include <string>
#include <tuple>

#include "game/data/JsonField.h"

namespace game {

struct DialogData {
    int id = 0;               // named by DialogDataConst
    std::string languageKey;  // key of the line's text
    std::string atlasName;    // atlas of the background picture
    std::string spriteName;   // the background picture
    int levelId = 0;          // level whose opening dialog holds this line (in file order)
    bool isFormatName = false;  // (read by no rule)
    bool isBgRight = false;   // text at the right-hand position of the dialog panel

    static auto JsonFields() {
        return std::make_tuple(GAME_JSON_FIELD(DialogData, id), GAME_JSON_FIELD(DialogData, languageKey),
                               GAME_JSON_FIELD(DialogData, atlasName), GAME_JSON_FIELD(DialogData, spriteName),
                               GAME_JSON_FIELD(DialogData, levelId), GAME_JSON_FIELD(DialogData, isFormatName),
                               GAME_JSON_FIELD(DialogData, isBgRight));
    }
};

}  // namespace game
