#include "game/ui/ShopPanel.h"

#include "engine/serialize/FieldIO.h"
#include "engine/ui/Text.h"
#include "game/data/LanguageManager.h"
#include "game/data/ProductDataManager.h"
#include "game/ui/ShopItem.h"
#include "game/ui/UIEventListener.h"
#include "game/ui/UiParts.h"

namespace game {

void ShopPanel::Awake() {
    eng::Transform* c = UiParts::Trans(transform, "Container");
    if (c)
        for (ShopItem* item : c->gameObject->GetComponentsInChildren<ShopItem>(true)) curShopItems.emplace_back(item);
    titleText = UiParts::Get<eng::Text>(c, "title", "text");
    UIEventListener::Get(gameObject, false)->onClick = [this](eng::GameObject* o) { CloseThis(o); };
    // Desktop players look for a close button; the template may have one.
    if (eng::GameObject* close = UiParts::OptionalObject(c, "closeBtn"))
        UIEventListener::Get(close, true)->onClick = [this](eng::GameObject* o) { CloseThis(o); };
    UiParts::SetText(titleText, UiParts::Lang(LanguageManager::SHOP));
    auto* products = ProductDataManager::Instance();
    size_t count = products ? products->curAllProductDatas.size() : 0;
    for (size_t i = 0; i < curShopItems.size(); ++i) {
        ShopItem* item = curShopItems[i].Get();
        if (!item) continue;
        // More items than products is a content fault: the item says so and shows nothing.
        item->SetProductData(i < count ? products->curAllProductDatas[i] : nullptr);
    }
}

ENG_REGISTER_COMPONENT(ShopPanel, UIBase);

}  // namespace game
