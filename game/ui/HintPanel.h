#pragma once
// HintPanel: the hints of the current level as cards, in hint order. A locked card is
// unlocked by a rewarded video or bought with eyes through the confirmation box. In a level
// with a puzzle chart the cards of done steps say so, and the panel opens scrolled to the
// first locked card of the first open step (the one the player is most likely stuck on).
#include <memory>
#include <vector>

#include "engine/math/Math.h"
#include "game/ui/UIBase.h"

namespace eng {
class Text;
class Transform;
}  // namespace eng

namespace game {

class HintUi;
struct HintData;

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

    // One size for the hint text of every card, chosen once per panel: the largest at which
    // each of these hints, in every language, fits the label desc (so cards do not differ and
    // switching language never spills a card). 0 without a label.
    static int HintTextSize(eng::Text* desc, const std::vector<std::shared_ptr<HintData>>& hints);
    int hintTextSize = 0;  // the size the cards use; 0 before the cards are made

    // The card the panel opened on (marked "you are here"), or null: no chart, or every step done.
    HintUi* HereCard() const { return hereCard.Get(); }
    const std::vector<eng::Ref<HintUi>>& Cards() const { return cards; }

protected:
    void Awake() override;
    void Start() override;
    // Fits the hint text again when the cards' box or its scale on screen has changed (the
    // first frame's canvas scale, a resized window): sizes are measured in screen pixels.
    void LateUpdate() override;

private:
    void FitHintText();
    void MarkSteps();
    void ScrollToHere();
    std::vector<eng::Ref<HintUi>> cards;
    std::vector<std::shared_ptr<HintData>> levelHints;
    eng::Vec3 fittedFor{0};  // box width, height and pixels per unit of the last fit
    eng::Ref<HintUi> hereCard;
    int scrollFrames = 0;    // frames the opening scroll is applied for, while the layout settles
};

}  // namespace game
