#pragma once
// GamePropData: one record of the prop table — how a prop is named, drawn and handled.
#include <string>
#include <tuple>

#include "game/data/JsonField.h"

namespace game {

struct GamePropData {
    int id = 0;
    std::string _nameKey;    // language key of the prop's name
    std::string atlasName;   // sprite atlas of its picture
    std::string spriteName;  // the picture in that atlas
    std::string renderPath;  // its 3D model template
    bool isCanGet = false;   // tapping its object collects it; else it can only be inspected
    int propType = 0;        // GamePropConst::IN_GAME_PROP_TYPE or COLLCT_PROP_TYPE
    int itemId = 0;          // (read by no rule)
    bool isShow3D = false;   // the inspection panel shows the model rather than the picture

    static auto JsonFields() {
        return std::make_tuple(GAME_JSON_FIELD(GamePropData, id), GAME_JSON_FIELD(GamePropData, _nameKey),
                               GAME_JSON_FIELD(GamePropData, atlasName), GAME_JSON_FIELD(GamePropData, spriteName),
                               GAME_JSON_FIELD(GamePropData, renderPath), GAME_JSON_FIELD(GamePropData, isCanGet),
                               GAME_JSON_FIELD(GamePropData, propType), GAME_JSON_FIELD(GamePropData, itemId),
                               GAME_JSON_FIELD(GamePropData, isShow3D));
    }
};

}  // namespace game
