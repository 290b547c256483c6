#pragma once
// HintPanel: the hints of the current level as cards, in hint order. A locked card is
// unlocked by a rewarded video or bought with eyes through the confirmation box.
#include "game/ui/UIBase.h"

namespace eng {
class Text;
class Transform;
}  // namespace eng

namespace game {

class HintUi;

class HintPanel : public UIBase {
public:
    eng::Transform* hintUiRoot = nullptr;        // "Container/Scroll View/Viewport/Content"
    eng::Text* titleText = nullptr;              // "Container/hintText"
    eng::GameObject* backBtn = nullptr;          // "backBtn"
    eng::GameObject* ensurePurchaseRoot = nullptr;  // "ensurePurchase"; parts under its "Container"
    eng::Text* ensureTitle = nullptr;            // "title"
    eng::Text* ensureDesc = nullptr;             // "desc"
    eng::Text* ensureEyeNumText = nullptr;       // "eye/Text"
    eng::GameObject* yesBtn = nullptr;           // "yes"
    eng::Text* yesBtnText = nullptr;             // "yes/Text"
    eng::GameObject* noBtn = nullptr;            // "no"
    eng::Text* noBtnText = nullptr;              // "no/Text"
    eng::Ref<HintUi> curPurchaseUi;              // the card whose price the box shows
    // "ensurePurchase/Container/tip": "not enough eyes" after a refused purchase.
    eng::Text* ensureTipText = nullptr;

    void OnBuyHint(HintUi* hinUi);
    void RefreshEnsurePanel();
    void OnClickNo(eng::GameObject* obj);
    // Buys curPurchaseUi's hint with eyes at its price; short of eyes the box says so.
    void OnClickYesBtn(eng::GameObject* obj);

    static constexpr const char* NOT_ENOUGH_EYES = "not_enough_eyes";  // language key

protected:
    void Awake() override;
    void Start() override;
};

}  // namespace game
