/*
 * Loads the product table and finds products in it by number or by store identifier.
 */
#include "game/data/ProductDataManager.h"

#include "game/data/JsonTools.h"

namespace game {

void ProductDataManager::Awake() { curAllProductDatas = JsonTools::LoadTable<ProductData>("ProductData"); }

std::shared_ptr<ProductData> ProductDataManager::GetDataById(int id) const {
    for (const auto& p : curAllProductDatas)
        if (p->id == id) return p;
    return nullptr;
}

std::shared_ptr<ProductData> ProductDataManager::GetDataByProductId(const std::string& productId) const {
    // The search is linear and the first match in table order wins; an unknown identifier gives
    // null, which the caller has to check.
    for (const auto& p : curAllProductDatas)
        if (p->productId == productId) return p;
    return nullptr;
}

}  // namespace game
