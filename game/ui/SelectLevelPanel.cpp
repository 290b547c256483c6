/*
 * Builds one card per level, scrolls to the one to play next and, after a level, makes its start
 * button pulse. Awake finds the widgets; Start swaps the music, creates the cards and does the
 * first scroll. GetNextPlayUi picks the card for both the scroll and the pulse. Update ends the
 * pulse as soon as the list moves away from the position stored when it began, and OnClose ends it
 * too and hands the music back.
 */
#include "game/ui/SelectLevelPanel.h"

#include "engine/serialize/FieldIO.h"
#include "engine/serialize/Prefab.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/core/Util.h"
#include "game/data/LanguageManager.h"
#include "game/data/LevelData.h"
#include "game/data/LevelDataManager.h"
#include "game/ui/MenuServices.h"
#include "game/ui/SelectLevelUi.h"
#include "game/ui/UIEventListener.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiParts.h"

namespace game {

void SelectLevelPanel::Awake() {
    backBtn = UiParts::Object(transform, "backBtn");
    scrollRoot = UiParts::Trans(transform, "selectBg/Scroll View/Viewport/Content");
    titleText = UiParts::Get<eng::Text>(transform, "selectBg/title", "text");
    scrollRect = UiParts::Optional<eng::ScrollRect>(transform, "selectBg/Scroll View");
    if (backBtn) UIEventListener::Get(backBtn, true)->onClick = [this](eng::GameObject* o) { OnClose(o); };
    UiParts::SetText(titleText, UiParts::Lang(LanguageManager::STORY));
}

void SelectLevelPanel::Start() {
    MenuServices::StopMusic("BGM");
    MenuServices::PlayMusic("selectLevel");
    auto* levels = LevelDataManager::Instance();
    if (!levels || !scrollRoot) return;
    auto prefab = Util::GetGameObjectByPath("UI/SelectLevelPanel/SelectLevelUi");
    if (!prefab) return;
    for (const auto& level : levels->allLevelDataList) {
        eng::GameObject* card = eng::Instantiate(prefab, scrollRoot);
        auto* ui = card ? card->GetComponent<SelectLevelUi>() : nullptr;
        if (!ui) {
            eng::Log::Error("SelectLevelPanel: the card template carries no SelectLevelUi");
            if (card) eng::Destroy(card);
            // Every card comes from the same template, so one without the component ends the whole
            // build.
            return;
        }
        ui->SetData(level, this);
        allSelectUis.emplace_back(ui);
    }
    // Scrolls before the pulse begins, so that the stored list position already includes this move
    // and Update does not take it for the player's.
    ScrollToUi(GetNextPlayUi());
    if (isAfterLevel) ShowAfterLevel();
}

// May run before Start, when there are no cards yet: it then just leaves the flag, and Start calls
// it again once they exist. Any earlier pulse is stopped first, so two cards never pulse together.
void SelectLevelPanel::ShowAfterLevel() {
    isAfterLevel = true;
    if (allSelectUis.empty()) return;  // the cards come before the first frame
    StopPulse();
    SelectLevelUi* next = GetNextPlayUi();
    const LevelData* level = next ? next->curLevelData.get() : nullptr;
    // After the last level there is nothing new to go on to.
    if (!level || !level->IsCanPlay() || level->IsHavePass()) return;
    next->StartBtnPulse();
    curPulseUi = eng::Ref<SelectLevelUi>(next);
    if (eng::RectTransform* content = scrollRoot ? eng::RectTransform::Of(scrollRoot->gameObject) : nullptr)
        curPulseListPos = content->anchoredPosition;
}

// With levels 1 and 2 passed and 3 playable, it returns card 3. If no card qualifies it falls back
// to the last one with data, which may be passed or still locked, so ShowAfterLevel tests the
// level again.
SelectLevelUi* SelectLevelPanel::GetNextPlayUi() const {
    SelectLevelUi* last = nullptr;
    for (const auto& ref : allSelectUis) {
        SelectLevelUi* ui = ref.Get();
        if (!ui || !ui->curLevelData) continue;
        if (ui->curLevelData->IsCanPlay() && !ui->curLevelData->IsHavePass()) return ui;
        last = ui;
    }
    return last;
}

void SelectLevelPanel::ScrollToUi(SelectLevelUi* ui) {
    eng::RectTransform* content = scrollRoot ? eng::RectTransform::Of(scrollRoot->gameObject) : nullptr;
    eng::RectTransform* view = content ? eng::RectTransform::Of(content->gameObject->Parent()) : nullptr;
    eng::RectTransform* card = ui ? eng::RectTransform::Of(ui->gameObject) : nullptr;
    if (!content || !view || !card) return;
    eng::UiSystem::UpdateLayout();  // cards made this frame have no place in the row yet
    eng::Vec3 corners[4];
    card->GetWorldCorners(corners);
    // The card's edges are converted into the viewport's own space, so they can be compared
    // directly with its rect.
    const float left = view->transform->InverseTransformPoint(corners[0]).x;
    const float right = view->transform->InverseTransformPoint(corners[2]).x;
    const eng::Rect shown = view->rect();
    // Into the middle when it is not wholly shown, with the cards before and after it around it.
    if (left >= shown.min().x && right <= shown.max().x) return;
    // Distance from the card's middle to the view's middle. For a view from -400 to 400 and a card
    // from 500 to 700 it is 0 - 600 = -600, which puts the card at -100 to 100.
    const float shift = (shown.min().x + shown.max().x) * 0.5f - (left + right) * 0.5f;
    content->anchoredPosition.x += shift;
    content->SyncTransform();
    if (scrollRect) {
        // Centring a card near either end can pull the list past its edge; this adds the scroll
        // rect's correction. The sync before it makes the transform match the new position first.
        content->anchoredPosition.x += scrollRect->CalculateOffset(eng::Vec2(0)).x;
        content->SyncTransform();
        // Drops any leftover glide, which would carry the list away from the card again.
        scrollRect->StopMovement();
    }
}

SelectLevelUi* SelectLevelPanel::GetPulseUi() const { return curPulseUi.Get(); }

void SelectLevelPanel::StopPulse() {
    if (SelectLevelUi* ui = curPulseUi.Get()) ui->StopBtnPulse();
    curPulseUi = eng::Ref<SelectLevelUi>();
}

void SelectLevelPanel::Update() {
    if (!curPulseUi) return;
    // The player has taken the list in hand (a drag, the wheel, a glide): the cue has done its work.
    eng::RectTransform* content = scrollRoot ? eng::RectTransform::Of(scrollRoot->gameObject) : nullptr;
    // The half-unit tolerance keeps tiny layout shifts from ending the pulse.
    bool moved = content && glm::length(content->anchoredPosition - curPulseListPos) > 0.5f;
    if (moved || (scrollRect && scrollRect->isDragging())) StopPulse();
}

void SelectLevelPanel::OnClose(eng::GameObject* obj) {
    StopPulse();
    CloseThis(obj);
    MenuServices::StopMusic("selectLevel");
    auto* ui = UIManager::Instance();
    // Read after CloseThis, to see what lies beneath this panel. Over anything but the main menu,
    // the menu music stays off.
    auto top = ui ? ui->PeekUi() : nullptr;
    if (top && top->type == UIType::MainUi) MenuServices::PlayMusic("BGM");
}

void SelectLevelPanel::RefreshNextUi(SelectLevelUi* curUi) {
    for (size_t i = 0; i < allSelectUis.size(); ++i) {
        if (allSelectUis[i].Get() != curUi) continue;
        // The last card has no follower, so nothing is refreshed for it.
        if (i + 1 < allSelectUis.size())
            if (SelectLevelUi* next = allSelectUis[i + 1].Get()) next->RefreshUi();
        return;
    }
}

ENG_REGISTER_COMPONENT(SelectLevelPanel, UIBase);

}  // namespace game
