#pragma once
// ShopItem: one product of the shop: "x" + its eyes and a buy button. There is no store on the
// desktop, so buying says so instead of charging anything.
#include <memory>
#include <string>

#include "engine/scene/Component.h"

namespace eng {
class Text;
}

namespace game {

struct ProductData;

class ShopItem : public eng::Component {
public:
    std::shared_ptr<ProductData> curProductData;
    eng::Text* productNumText = nullptr;  // "Text"
    eng::GameObject* buyBtn = nullptr;    // "buyBtn"
    eng::Text* priceText = nullptr;       // "buyBtn/Text", text from the template

    void SetProductData(std::shared_ptr<ProductData> data);
    void OnClickBuyBtn(eng::GameObject* obj);

protected:
    void Awake() override;
    void Start() override;

private:
    void ShowProduct();
    std::string savedPrice_;  // the template's price text while the notice shows
};

}  // namespace game
