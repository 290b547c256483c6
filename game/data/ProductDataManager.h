#pragma once
// ProductDataManager: the product table, loaded when the manager is created, in file order.
// The list exists (empty) from the manager's creation on.
#include <memory>
#include <string>
#include <vector>

#include "game/core/Singleton.h"
#include "game/data/ProductData.h"

namespace game {

class ProductDataManager : public Singleton<ProductDataManager> {
public:
    std::vector<std::shared_ptr<ProductData>> curAllProductDatas;

    std::shared_ptr<ProductData> GetDataById(int id) const;
    // Compared exactly.
    std::shared_ptr<ProductData> GetDataByProductId(const std::string& productId) const;

protected:
    void Awake() override;
};

}  // namespace game
