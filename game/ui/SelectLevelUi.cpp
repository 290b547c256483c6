/*
 * Shows one LevelData record as a card and handles its two buttons and the pulse of the start
 * button. SetData must come before Start, whose RefreshUi only logs an error when there is no
 * record. A start click passes the record to MenuServices; an unlock click requests a video, whose
 * completion updates the record, redraws the card and has the panel refresh the next one. The
 * record is shared, so it can outlive the card while a video is running.
 */
#include "game/ui/SelectLevelUi.h"

#include "engine/scene/Transform.h"
#include "engine/serialize/FieldIO.h"
#include "engine/tween/ValueTween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/AtlasManager.h"
#include "game/data/LanguageManager.h"
#include "game/data/LevelData.h"
#include "game/native/AdsManager.h"
#include "game/ui/MenuServices.h"
#include "game/ui/SelectLevelPanel.h"
#include "game/ui/UIEventListener.h"
#include "game/ui/UiParts.h"

namespace game {

namespace {
constexpr float PULSE_SECONDS = 0.7f;   // one way of the pulse
constexpr float PULSE_SCALE = 0.07f;    // the button grows by up to 7%
constexpr float PULSE_BRIGHTEN = 0.3f;  // and its picture brightens by up to 30%
}  // namespace

void SelectLevelUi::Awake() {
    titleText = UiParts::Get<eng::Text>(transform, "title", "text");
    levelNameText = UiParts::Get<eng::Text>(transform, "Name", "text");
    memorialText = UiParts::Get<eng::Text>(transform, "memorialText", "text");
    fastestTimeText = UiParts::Get<eng::Text>(transform, "fastTime", "text");
    startBtn = UiParts::Object(transform, "startBtn");
    startBtnText = UiParts::Get<eng::Text>(transform, "startBtn/Text", "text");
    unlockBtn = UiParts::Object(transform, "unlockBtn");
    unlockBtnText = UiParts::Get<eng::Text>(transform, "unlockBtn/Text", "text");
    lockIcon = UiParts::OptionalObject(transform, "lockIcon");
    passIcon = UiParts::OptionalObject(transform, "passIcon");
    // The number of images found here is the most memorial items RefreshUi can mark.
    if (memorialText) memorialImages = memorialText->gameObject->GetComponentsInChildren<eng::Image>(true);
    if (startBtn) UIEventListener::Get(startBtn, true)->onClick = [this](eng::GameObject* o) { OnClickStartBtn(o); };
    if (unlockBtn) UIEventListener::Get(unlockBtn, true)->onClick = [this](eng::GameObject* o) { OnClickAdUnlock(o); };
}

void SelectLevelUi::Start() { RefreshUi(); }

// Only stores the two references. A card that is already on show keeps its old contents until
// RefreshUi is called.
void SelectLevelUi::SetData(std::shared_ptr<LevelData> levelData, SelectLevelPanel* panel) {
    curLevelData = std::move(levelData);
    selectLevelPanel = eng::Ref<SelectLevelPanel>(panel);
}

void SelectLevelUi::RefreshUi() {
    const LevelData* l = curLevelData.get();
    if (!l) {
        eng::Log::Error("SelectLevelUi: card without a level record");
        return;
    }
    // Two different numbers are in use: the heading shows levelNum, while the name is looked up
    // under a key ending in id.
    UiParts::SetText(titleText, UiParts::Lang(LanguageManager::PART) + std::to_string(l->levelNum));
    UiParts::SetText(levelNameText, UiParts::Lang(LanguageManager::LEVEL_NAME + std::to_string(l->id)));
    UiParts::SetText(memorialText, UiParts::Lang(LanguageManager::MEMORIAL));
    UiParts::SetText(fastestTimeText, UiParts::Lang(LanguageManager::FSTEST_RECORD) + ":" + l->GetMostSpeed());
    UiParts::SetText(startBtnText, UiParts::Lang(LanguageManager::START));
    UiParts::SetText(unlockBtnText, UiParts::Lang(LanguageManager::UNLOCK));
    UiParts::SetActive(startBtn, l->IsCanPlay());
    UiParts::SetActive(unlockBtn, l->IsCanVideoUnlock());
    // The lock covers the remaining case, a level that can neither be played nor be unlocked by a
    // video, so it never appears beside either button.
    UiParts::SetActive(lockIcon, !l->IsCanPlay() && !l->IsCanVideoUnlock());
    UiParts::SetActive(passIcon, l->IsHavePass());
    int got = l->GetCurMostMemorial();
    // Keeps the loop below inside memorialImages. A record with 4 items on a card with 3 images is
    // logged, got becomes 3 and images 0 to 2 are marked.
    if (got > static_cast<int>(memorialImages.size())) {
        eng::Log::Error("SelectLevelUi: level %d has %d memorial items but the card shows %d", l->id, got,
                        static_cast<int>(memorialImages.size()));
        got = static_cast<int>(memorialImages.size());
    }
    for (int i = 0; i < got; ++i)
        memorialImages[i]->sprite = AtlasManager::Instance()->GetSpriteByName("UICommon", "memorialGet");
}

void SelectLevelUi::OnClickStartBtn(eng::GameObject*) { MenuServices::PlayInLevel(curLevelData); }

void SelectLevelUi::OnClickAdUnlock(eng::GameObject*) {
    // The answer may come after the card is gone (scene changed): the watched video still
    // unlocks the level.
    eng::Ref<SelectLevelUi> self(this);
    // The two captures differ in strength: self yields null once the card is destroyed, while this
    // copy keeps the record alive. That leaves the else branch a level to unlock when there is no
    // card left to redraw.
    std::shared_ptr<LevelData> level = curLevelData;
    MenuServices::ShowVedioAd(AdsManager::UNLOCK_LEVEL, [self, level] {
        if (SelectLevelUi* card = self.Get()) card->ShowVideoComplete();
        else if (level) level->SetLastLevelPass();
    });
}

// The record has to change before RefreshUi, which chooses the buttons and icons from the record's
// state.
void SelectLevelUi::ShowVideoComplete() {
    if (!curLevelData) return;
    curLevelData->SetLastLevelPass();
    RefreshUi();
    if (SelectLevelPanel* panel = selectLevelPanel.Get()) panel->RefreshNextUi(this);
}

void SelectLevelUi::StartBtnPulse() {
    // A second start during a pulse must stop here. It would otherwise store the brightened colour
    // as the button's own, and StopBtnPulse would then put back the wrong one.
    if (!startBtn || IsStartBtnPulsing()) return;
    eng::Transform* button = startBtn->transform();
    eng::Image* image = startBtn->GetComponent<eng::Image>();
    if (image) startBtnColor = image->color;
    const eng::Color base = startBtnColor;
    // The getter and the setter share this value, and both outlive this call, so it lives on the
    // heap. It runs from 0 to 1 and back.
    auto phase = std::make_shared<float>(0.0f);
    startBtnPulse = eng::tween::To<float>(
        button, [phase] { return *phase; },
        [phase, button, image, base](float p) {
            *phase = p;
            button->SetLocalScale(eng::Vec3(1 + PULSE_SCALE * p, 1 + PULSE_SCALE * p, 1));
            if (image) {
                // Every step is computed from the captured base colour, so brightening does not
                // build up over the loops. At p = 0.5 the scale is 1.035 and k is 1.15, which
                // turns a channel of 0.6 into 0.69; alpha stays as it was.
                float k = 1 + PULSE_BRIGHTEN * p;
                image->color = eng::Color(base.r * k, base.g * k, base.b * k, base.a);
            }
        },
        1.0f, PULSE_SECONDS);
    // The loop has no end of its own: it runs until StopBtnPulse or OnDestroy kills it, or the
    // link to this card ends it.
    startBtnPulse->SetEase(eng::Ease::InOutSine).SetLoops(-1, eng::LoopType::Yoyo).SetLink(this);
}

// Returns early when no pulse was started, so startBtnColor is never applied before StartBtnPulse
// has had a chance to fill it. The tween is killed before scale and colour are reset, so it cannot
// overwrite them afterwards.
void SelectLevelUi::StopBtnPulse() {
    if (!startBtnPulse) return;
    startBtnPulse->Kill();
    startBtnPulse.reset();
    if (!startBtn) return;
    startBtn->transform()->SetLocalScale(eng::Vec3(1));
    if (auto* image = startBtn->GetComponent<eng::Image>()) image->color = startBtnColor;
}

// The pointer alone is not enough, since a tween that has ended by itself can still be held here.
bool SelectLevelUi::IsStartBtnPulsing() const { return startBtnPulse && startBtnPulse->IsActive(); }

// Unlike StopBtnPulse this leaves the button's look alone. The setter holds raw pointers to the
// button and its image, so the tween must not run on after them.
void SelectLevelUi::OnDestroy() {
    if (startBtnPulse) startBtnPulse->Kill();
}

ENG_REGISTER_COMPONENT(SelectLevelUi, ENG_NO_BASE);

}  // namespace game
