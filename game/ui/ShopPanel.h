#pragma once
// ShopPanel: the products of the product table as items. A tap on the panel closes it.
#include <vector>

#include "game/ui/UIBase.h"

namespace eng {
class Text;
}

namespace game {

class ShopItem;

class ShopPanel : public UIBase {
public:
    std::vector<eng::Ref<ShopItem>> curShopItems;  // under "Container", hierarchy order
    eng::Text* titleText = nullptr;                // "Container/title"

protected:
    void Awake() override;
};

}  // namespace game
