/*
 * Builds one card for each hint of the current level, scrolls to the card that matters now and
 * handles paying for a hint. Awake finds the parts and wires the buttons; Start makes the cards,
 * marks them and fits their text; LateUpdate refits the text and repeats the opening scroll for a
 * few frames. A purchase begins in a card, which calls OnBuyHint. OnClickYesBtn then takes the
 * eyes and hands back to that card, which unlocks its own record.
 */
#include "game/ui/HintPanel.h"

#include <algorithm>

#include "engine/serialize/FieldIO.h"
#include "engine/serialize/Prefab.h"
#include "engine/scene/Transform.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/chart/ChartProgress.h"
#include "game/core/Util.h"
#include "game/data/HintData.h"
#include "game/data/HintDataManager.h"
#include "game/data/LanguageManager.h"
#include "game/data/UserDataManager.h"
#include "game/ui/HintUi.h"
#include "game/ui/MenuServices.h"
#include "game/ui/UIEventListener.h"
#include "game/ui/UiParts.h"

namespace game {

void HintPanel::Awake() {
    eng::Transform* c = UiParts::Trans(transform, "Container");
    hintUiRoot = UiParts::Trans(c, "Scroll View/Viewport/Content");
    titleText = UiParts::Get<eng::Text>(c, "hintText", "text");
    backBtn = UiParts::Object(transform, "backBtn");
    ensurePurchaseRoot = UiParts::Object(transform, "ensurePurchase");
    eng::Transform* e = UiParts::Trans(ensurePurchaseRoot ? ensurePurchaseRoot->transform() : nullptr, "Container");
    ensureTitle = UiParts::Get<eng::Text>(e, "title", "text");
    ensureDesc = UiParts::Get<eng::Text>(e, "desc", "text");
    ensureEyeNumText = UiParts::Get<eng::Text>(e, "eye/Text", "text");
    yesBtn = UiParts::Object(e, "yes");
    yesBtnText = UiParts::Get<eng::Text>(e, "yes/Text", "text");
    noBtn = UiParts::Object(e, "no");
    noBtnText = UiParts::Get<eng::Text>(e, "no/Text", "text");
    ensureTipText = UiParts::Optional<eng::Text>(e, "tip");

    UiParts::SetText(titleText, UiParts::Lang(LanguageManager::HINT));
    UiParts::SetText(ensureTitle, UiParts::Lang(LanguageManager::PURCHASE_HINTS));
    UiParts::SetText(ensureDesc, UiParts::Lang(LanguageManager::ENSURE_PURCHASE_HINT_DESC));
    UiParts::SetText(yesBtnText, UiParts::Lang(LanguageManager::YES));
    UiParts::SetText(noBtnText, UiParts::Lang(LanguageManager::NO));
    UiParts::SetText(ensureTipText, "");

    if (backBtn) UIEventListener::Get(backBtn, true)->onClick = [this](eng::GameObject* o) { CloseThis(o); };
    if (yesBtn) UIEventListener::Get(yesBtn, true)->onClick = [this](eng::GameObject* o) { OnClickYesBtn(o); };
    if (noBtn) UIEventListener::Get(noBtn, true)->onClick = [this](eng::GameObject* o) { OnClickNo(o); };
}

// Without a hint manager, a list root, a level id of at least 0 or the card template, the list
// stays empty. The later steps allow for that, since they work from the cards vector.
void HintPanel::Start() {
    auto* hints = HintDataManager::Instance();
    if (!hints || !hintUiRoot) return;
    int levelId = MenuServices::CurLevelId();
    if (levelId < 0) return;
    auto prefab = Util::GetGameObjectByPath("UI/HintPanel/HintUi");
    if (!prefab) return;
    levelHints = hints->GetHintDataByLevel(levelId);
    for (const auto& hint : levelHints) {
        eng::GameObject* card = eng::Instantiate(prefab, hintUiRoot);
        auto* ui = card ? card->GetComponent<HintUi>() : nullptr;
        if (!ui) {
            eng::Log::Error("HintPanel: the card template carries no HintUi");
            if (card) eng::Destroy(card);
            // Every card comes from this same template, so the rest would fail too and only repeat
            // the error.
            break;
        }
        // The card needs its record before its own Start, which draws from it, and before
        // MarkSteps, which skips cards without one.
        ui->SetData(hint, this);
        cards.emplace_back(ui);
    }
    MarkSteps();
    FitHintText();
}

void HintPanel::LateUpdate() {
    // Cheap on most frames: it returns early while the label's box and scale are unchanged.
    FitHintText();
    if (scrollFrames > 0) {
        scrollFrames--;
        ScrollToHere();
    }
}

// Takes the front of the open steps as the player's step. Cards of done steps are marked as they
// are met, but the Here mark waits until all cards are seen, because a locked card further down
// wins over an unlocked one. If the step has cards 3 and 4 and only 3 is unlocked, 4 is the
// target; if both are unlocked, 3 is. With no open step there is no target and no scroll.
void HintPanel::MarkSteps() {
    ChartProgress* progress = MenuServices::CurChartProgress();
    if (!progress) return;
    const PuzzleChart& chart = progress->Chart();
    auto open = progress->OpenSteps();
    const ChartStep* here = open.empty() ? nullptr : open.front();
    HintUi* first = nullptr;      // the first card of the step the player is on
    HintUi* firstLocked = nullptr;  // and its first locked card
    for (auto& ref : cards) {
        HintUi* card = ref.Get();
        if (!card || !card->curHintData) continue;
        const ChartStep* step = chart.StepOfHint(card->curHintData->id);
        if (step && progress->IsDone(step->id)) card->SetStepState(HintUi::StepState::Done);
        if (step && step == here) {
            if (!first) first = card;
            if (!firstLocked && !card->curHintData->IsUnlocked()) firstLocked = card;
        }
    }
    HintUi* target = firstLocked ? firstLocked : first;
    if (!target) return;
    target->SetStepState(HintUi::StepState::Here);
    hereCard = target;
    // The list is laid out over the next frames; the scroll follows it until it stands.
    scrollFrames = 3;
}

void HintPanel::ScrollToHere() {
    HintUi* target = hereCard.Get();
    eng::Transform* view = hintUiRoot ? hintUiRoot->parent() : nullptr;       // "Viewport"
    eng::Transform* scroll = view ? view->parent() : nullptr;                 // "Scroll View"
    auto* rect = scroll ? scroll->gameObject->GetComponent<eng::ScrollRect>() : nullptr;
    eng::RectTransform* content = eng::RectTransform::Of(hintUiRoot->gameObject);
    eng::RectTransform* viewport = view ? eng::RectTransform::Of(view->gameObject) : nullptr;
    if (!target || !rect || !content || !viewport) return;
    auto* group = hintUiRoot->gameObject->GetComponent<eng::VerticalLayoutGroup>();
    float spacing = group ? group->spacing : 0;
    // Adds up the distance from the top of the content to the target: the padding, then height
    // plus spacing for each card before it. This relies on cards being in the same order as they
    // were added to the list.
    float top = group ? static_cast<float>(group->padding.top) : 0;
    for (auto& ref : cards) {
        HintUi* card = ref.Get();
        if (!card) continue;
        if (card == target) break;
        top += eng::RectTransform::Of(card->gameObject)->size().y + spacing;
    }
    float range = content->size().y - viewport->size().y;
    // The content fits in the view, so there is nothing to scroll, and the division below would
    // have no valid range.
    if (range <= 0) return;
    // The card at the top of the view, with a little of the one before it showing.
    float offset = std::clamp(top - spacing - 40.0f, 0.0f, range);
    // Position 1 is the top of the list and 0 the bottom. With a target top of 440, spacing 10 and
    // a range of 400, the offset is 390 and the position 0.025.
    rect->SetVerticalNormalizedPosition(1 - offset / range);
}

void HintPanel::FitHintText() {
    HintUi* first = cards.empty() ? nullptr : cards.front().Get();
    eng::Text* desc = first ? first->hintDesc : nullptr;
    if (!desc) return;
    eng::RectTransform* rt = desc->rectTransform();
    eng::Vec2 box = rt ? rt->size() : eng::Vec2(0);
    // The length of the matrix's first column is the label's horizontal scale in the world. A 300
    // by 120 label at scale 0.5 gives the key (300, 120, 0.5), and a change in any of the three
    // causes a new fit.
    eng::Vec3 key(box.x, box.y, glm::length(eng::Vec3(desc->transform->localToWorldMatrix()[0])));
    if (hintTextSize > 0 && key == fittedFor) return;
    fittedFor = key;
    // Measured with the template's range, not with the size a previous fit left.
    desc->resizeTextForBestFit = true;
    hintTextSize = HintTextSize(desc, levelHints);
    // A size of 0 means nothing could be measured; the cards are left alone and the next frame
    // tries again.
    if (hintTextSize <= 0) return;
    for (auto& card : cards)
        if (eng::Text* d = card ? card->hintDesc : nullptr) {
            // Best fit goes off along with the new size; left on, each card could pick a size of
            // its own again.
            d->fontSize = hintTextSize;
            d->resizeTextForBestFit = false;
        }
}

// Starts from the label's largest allowed size and lowers it to the smallest fit found. With a
// maximum of 40 and texts that fit at 40, 32 and 36, the result is 32. Hints without a language
// record and empty texts do not count.
int HintPanel::HintTextSize(eng::Text* desc, const std::vector<std::shared_ptr<HintData>>& hints) {
    auto* lang = LanguageManager::Instance();
    if (!desc || !lang) return 0;
    // A template without best fit has chosen its size already.
    if (!desc->resizeTextForBestFit) return desc->fontSize;
    int size = desc->resizeTextMaxSize;
    for (const auto& hint : hints) {
        if (!hint) continue;
        auto record = lang->GetLanguageDataByKey(LanguageManager::HINT_DESC_LANGUAGE + std::to_string(hint->id));
        if (!record) continue;
        for (int t = 1; t <= lang->GetCurLanguageNum(); t++) {
            const std::string* text = record->TextOf(static_cast<LanguageType>(t));
            if (text && !text->empty()) size = std::min(size, desc->BestFitSizeFor(LanguageManager::WithLineBreaks(*text)));
        }
    }
    return size;
}

void HintPanel::OnBuyHint(HintUi* hinUi) {
    curPurchaseUi = eng::Ref<HintUi>(hinUi);
    // Clears the refusal left by an earlier try, which may have been for another card.
    UiParts::SetText(ensureTipText, "");
    UiParts::SetActive(ensurePurchaseRoot, true);
    RefreshEnsurePanel();
}

void HintPanel::RefreshEnsurePanel() {
    HintUi* ui = curPurchaseUi.Get();
    if (!ui || !ui->curHintData) return;
    UiParts::SetText(ensureEyeNumText, std::to_string(ui->curHintData->price));
}

// Only hides the box. curPurchaseUi keeps its card until the next OnBuyHint replaces it.
void HintPanel::OnClickNo(eng::GameObject*) { UiParts::SetActive(ensurePurchaseRoot, false); }

// The eyes are taken last, after the checks that the card still exists and its hint is still
// locked, so neither case costs the player anything.
void HintPanel::OnClickYesBtn(eng::GameObject*) {
    HintUi* ui = curPurchaseUi.Get();
    auto* user = UserDataManager::Instance();
    if (!ui || !ui->curHintData || !user) {
        UiParts::SetActive(ensurePurchaseRoot, false);
        return;
    }
    if (ui->curHintData->IsUnlocked()) {
        // Already open (a video finished meanwhile): nothing to pay for.
        UiParts::SetActive(ensurePurchaseRoot, false);
        return;
    }
    // On refusal the box stays open with the tip showing, and the hint stays locked.
    if (!user->ConsumeEyeNum(ui->curHintData->price)) {
        UiParts::SetText(ensureTipText, UiParts::Lang(NOT_ENOUGH_EYES));
        return;
    }
    UiParts::SetActive(ensurePurchaseRoot, false);
    ui->PurchaseSuccess();
}

ENG_REGISTER_COMPONENT(HintPanel, UIBase);

}  // namespace game
