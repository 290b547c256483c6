/*
 * Shows one product's count and answers the buy button with a temporary notice. SetProductData has
 * to come before Start, which draws the item once.
 */
#include "game/ui/ShopItem.h"

#include "engine/base/Log.h"
#include "engine/serialize/FieldIO.h"
#include "engine/ui/Text.h"
#include "game/data/ProductData.h"
#include "game/ui/UIEventListener.h"
#include "game/ui/UiParts.h"

namespace game {

void ShopItem::Awake() {
    productNumText = UiParts::Get<eng::Text>(transform, "Text", "text");
    buyBtn = UiParts::Object(transform, "buyBtn");
    priceText = UiParts::Get<eng::Text>(transform, "buyBtn/Text", "text");
    if (buyBtn) UIEventListener::Get(buyBtn, true)->onClick = [this](eng::GameObject* o) { OnClickBuyBtn(o); };
}

void ShopItem::Start() { ShowProduct(); }

void ShopItem::SetProductData(std::shared_ptr<ProductData> data) {
    if (!data) eng::Log::Error("这个空了！！！！！！！");
    // A null record is logged but still stored; ShowProduct then blanks the count and hides the
    // button.
    curProductData = std::move(data);
}

void ShopItem::ShowProduct() {
    if (!curProductData) {
        UiParts::SetText(productNumText, "");
        UiParts::SetActive(buyBtn, false);
        return;
    }
    UiParts::SetText(productNumText, "x" + std::to_string(curProductData->eyeNum));
}

void ShopItem::OnClickBuyBtn(eng::GameObject*) {
    // There is no app store on the desktop: the button says so for a moment.
    if (!priceText) return;
    // Saved only while empty: on a second tap during the notice, priceText already holds the
    // notice and would replace the real price.
    if (savedPrice_.empty()) savedPrice_ = priceText->text;
    priceText->text = UiParts::Lang("purchase_unavailable");
    // Dropping the pending restore restarts the two seconds: taps at 0 and 1.5 seconds bring the
    // price back at 3.5.
    CancelInvoke();
    Invoke([this] { priceText->text = savedPrice_; }, 2.0f);
}

ENG_REGISTER_COMPONENT(ShopItem, ENG_NO_BASE);

}  // namespace game
