#pragma once
// ProductData: one shop product.
#include <string>
#include <tuple>

#include "game/data/JsonField.h"

namespace game {

struct ProductData {
    int id = 0;
    std::string productId;  // identifier in the app store
    int productType = 0;    // (read by no rule)
    int eyeNum = 0;         // eyes the product holds; shown as "x" + number

    static auto JsonFields() {
        return std::make_tuple(GAME_JSON_FIELD(ProductData, id), GAME_JSON_FIELD(ProductData, productId),
                               GAME_JSON_FIELD(ProductData, productType), GAME_JSON_FIELD(ProductData, eyeNum));
    }
};

}  // namespace game
