/*
 * Draws one hint record as a card and offers two ways to unlock it. The panel hands over the
 * record with SetData and may then set a step state; RefreshUi redraws the whole card from those
 * two. A tap on the card leads to a video, the buy button to the panel's purchase box, and both
 * end in ShowVideoComplete, which marks the record and redraws.
 */
#include "game/ui/HintUi.h"

#include "engine/serialize/FieldIO.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/data/HintData.h"
#include "game/data/LanguageManager.h"
#include "game/ui/HintPanel.h"
#include "game/native/AdsManager.h"
#include "game/ui/MenuServices.h"
#include "game/ui/UIEventListener.h"
#include "game/ui/UiParts.h"

namespace game {

void HintUi::Awake() {
    indexText = UiParts::Get<eng::Text>(transform, "indexText", "text");
    noOpenRoot = UiParts::Trans(transform, "noOpenRoot");
    getHintText = UiParts::Get<eng::Text>(noOpenRoot, "getHintText", "text");
    openRoot = UiParts::Trans(transform, "openRoot");
    hintDesc = UiParts::Get<eng::Text>(openRoot, "desc", "text");
    hintBgImage = GetComponent<eng::Image>();
    if (!hintBgImage) UiParts::LogMissing(gameObject, "", "background image");
    buyBtn = UiParts::OptionalObject(noOpenRoot, "buyBtn");
    buyPriceText = UiParts::Optional<eng::Text>(buyBtn ? buyBtn->transform() : nullptr, "Text");
    stepMarkText = UiParts::Optional<eng::Text>(transform, "stepMark");
    // The offer is read in the player's language, not in the template's.
    UiParts::SetText(getHintText, UiParts::Lang(LanguageManager::GET_HINT));
    // The listener sits on the card itself, not under noOpenRoot, so it remains after unlocking;
    // OnClickGet ignores such taps.
    UIEventListener::Get(gameObject, true)->onClick = [this](eng::GameObject* o) { OnClickGet(o); };
    if (buyBtn) UIEventListener::Get(buyBtn, true)->onClick = [this](eng::GameObject* o) { OnClickBuy(o); };
}

void HintUi::Start() { RefreshUi(); }

void HintUi::SetData(std::shared_ptr<HintData> hintData, HintPanel* panel) {
    curHintData = std::move(hintData);
    hintPanel = eng::Ref<HintPanel>(panel);
}

void HintUi::RefreshUi() {
    if (!curHintData) {
        eng::Log::Error("HintUi: card without a hint record");
        return;
    }
    UiParts::SetText(indexText, std::to_string(curHintData->hintIndex));
    UiParts::SetText(buyPriceText, std::to_string(curHintData->price));
    if (stepMarkText) {
        // A null key stands for StepState::None and hides the mark.
        const char* key = stepState == StepState::Done ? STEP_DONE : stepState == StepState::Here ? STEP_HERE : nullptr;
        stepMarkText->gameObject->SetActive(key != nullptr);
        if (key) UiParts::SetText(stepMarkText, UiParts::Lang(key));
    }
    // A done step's cards step back, so the open ones stand out.
    if (hintBgImage) hintBgImage->color.a = stepState == StepState::Done ? 0.55f : 1.0f;
    bool u = curHintData->IsUnlocked();
    if (noOpenRoot) noOpenRoot->gameObject->SetActive(!u);
    if (openRoot) openRoot->gameObject->SetActive(u);
    if (!u) {
        if (hintBgImage) hintBgImage->sprite = noOpenSprite;
        // A locked card stops here, so its hint text is not put into the label before it is
        // unlocked.
        return;
    }
    if (hintBgImage) hintBgImage->sprite = openSprite;
    UiParts::SetText(hintDesc, UiParts::Lang(LanguageManager::HINT_DESC_LANGUAGE + std::to_string(curHintData->id)));
}

// Before SetData the state is only stored, and the next RefreshUi shows it.
void HintUi::SetStepState(StepState state) {
    stepState = state;
    if (curHintData) RefreshUi();
}

void HintUi::OnClickGet(eng::GameObject*) {
    if (!curHintData || curHintData->IsUnlocked()) return;
    // A watched video unlocks the hint for good even if the card is gone by then.
    eng::Ref<HintUi> self(this);
    // The callback shares ownership of the record, so the record is still there to be marked when
    // the card is not.
    std::shared_ptr<HintData> hint = curHintData;
    MenuServices::ShowVedioAd(AdsManager::GET_HINT, [self, hint] {
        if (HintUi* card = self.Get()) card->ShowVideoComplete();
        else if (hint) hint->SetUnlocked(true);
    });
}

void HintUi::ShowVideoComplete() {
    if (!curHintData) return;
    // The record is marked first because RefreshUi asks it which of the two roots to show.
    curHintData->SetUnlocked(true);
    RefreshUi();
}

// Paid with eyes through the panel's purchase box.
void HintUi::PurchaseSuccess() { ShowVideoComplete(); }

// Nothing is paid here: the panel asks for confirmation and calls PurchaseSuccess once the eyes
// are taken.
void HintUi::OnClickBuy(eng::GameObject*) {
    if (!curHintData || curHintData->IsUnlocked()) return;
    if (HintPanel* panel = hintPanel.Get()) panel->OnBuyHint(this);
}

ENG_REGISTER_COMPONENT(HintUi, ENG_NO_BASE, ENG_FIELD(HintUi, noOpenSprite), ENG_FIELD(HintUi, openSprite));

}  // namespace game
