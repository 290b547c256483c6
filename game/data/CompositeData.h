#pragma once
// CompositeData: one combination recipe — which props together make which new prop.
#include <string>
#include <tuple>
#include <vector>

#include "game/data/JsonField.h"

namespace game {

struct CompositeData {
    std::string materialPropDatas;  // prop ids separated by "::" ("12::17"); empty pieces skipped
    int compositeData = 0;          // id of the prop the combination yields

    static auto JsonFields() {
        return std::make_tuple(GAME_JSON_FIELD(CompositeData, materialPropDatas),
                               GAME_JSON_FIELD(CompositeData, compositeData));
    }

    // Whether the offered ids make this recipe: as many ids as the recipe has, each recipe id
    // among them, in any order.
    bool IsCanComposite(const std::vector<int>& materialPropList) const;

    // The recipe's ids; false (with the reason) when a piece is not a decimal integer.
    bool MaterialIds(std::vector<int>& out, std::string* why = nullptr) const;
};

}  // namespace game
