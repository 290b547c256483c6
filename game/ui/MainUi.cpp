/*
 * Awake finds the menu's children and wires their clicks, and Start then plays the music, writes
 * the start label and runs the stored one-shot handler. A click either asks UIManager for another
 * panel or flips music and sound together through MenuServices. The label is written again
 * whenever RefreshMainUiText is dispatched, a subscription held from Awake to OnDestroy. Start
 * also shows a timed message when the preferences store reports a problem.
 */
#include "game/ui/MainUi.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/serialize/FieldIO.h"
#include "engine/tween/ValueTween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/AtlasManager.h"
#include "game/core/EventDispatcher.h"
#include "game/data/LanguageManager.h"
#include "game/ui/MenuServices.h"
#include "game/ui/UIEventListener.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiParts.h"

namespace game {

// The hook is static, so it can be set while no main menu exists and is kept until the next one
// reaches Start.
void MainUi::RegistOpenHandler(std::function<void()> handler) { oepnHandler = std::move(handler); }

void MainUi::Awake() {
    startGameText = UiParts::Get<eng::Text>(transform, "startText", "text");
    shopBtn = UiParts::Object(transform, "bottomBtns/shopBtn");
    settingBtn = UiParts::Object(transform, "bottomBtns/settingBtn");
    voiceBtn = UiParts::Get<eng::Image>(transform, "voiceBtn", "image");

    if (startGameText) {
        eng::Text* label = startGameText;
        // Blinks, endlessly: down over 0.8 s and back, but never so faint that the button reads as empty.
        eng::tween::To<float>(
            label, [label] { return label->color.a; }, [label](float a) { label->color.a = a; }, START_TEXT_MIN_ALPHA,
            START_TEXT_BLINK_SECONDS)
            ->SetLoops(-1, eng::LoopType::Yoyo);
        UIEventListener::Get(startGameText->gameObject, false)->onClick = [this](eng::GameObject* o) {
            OnClickStartBtn(o);
        };
    }
    if (settingBtn)
        UIEventListener::Get(settingBtn, true)->onClick = [this](eng::GameObject* o) { OnClickSettingBtn(o); };
    if (shopBtn) UIEventListener::Get(shopBtn, true)->onClick = [this](eng::GameObject* o) { OnClickShopBtn(o); };
    if (voiceBtn)
        UIEventListener::Get(voiceBtn->gameObject, true)->onClick = [this](eng::GameObject* o) { OnClickVoiceBtn(o); };

    // The dispatcher is handed a handler bound to this object, so OnDestroy has to take it back
    // before the menu is gone.
    EventDispatcher::Instance()->AddEventListener(EventNameList::RefreshMainUiText,
                                                  EventDispatcher::EventHandler::Bind(this, &MainUi::RefreshText));
}

// The one-shot handler runs before RefreshVoiceBtn, so a sound setting it changes already shows in
// the icon.
void MainUi::Start() {
    MenuServices::PlayMusic("BGM");
    RefreshText({});
    if (oepnHandler) {
        // Cleared first: the handler may register a new one for the next menu.
        auto handler = std::move(oepnHandler);
        // A moved-from std::function has an unspecified state, so it is emptied explicitly;
        // otherwise the next menu might find something to run.
        oepnHandler = nullptr;
        handler();
    }
    RefreshVoiceBtn();
    ShowStoreProblemOnce();
}

// A data folder that cannot be written is told to the player once a run, for a few seconds,
// on the first menu: the progress shown is real but nothing new is kept.
void MainUi::ShowStoreProblemOnce() {
    // Static, so it counts for the whole run and not for one menu. It is set only after the box
    // has been found: a menu without "storeMessage" leaves the message to a later one.
    static bool shown = false;
    if (shown || eng::PlayerPrefs::StorageProblem().empty()) return;
    eng::GameObject* box = UiParts::OptionalObject(transform, "storeMessage");
    if (!box) return;
    shown = true;
    // The general "not saved" text stands for any issue without a case of its own below.
    const char* key = LanguageManager::STORE_NOT_SAVED;
    switch (eng::PlayerPrefs::StorageIssue()) {
        case eng::PlayerPrefs::Issue::DiskFull: key = LanguageManager::STORE_DISK_FULL; break;
        case eng::PlayerPrefs::Issue::Salvaged: key = LanguageManager::STORE_SALVAGED; break;
        case eng::PlayerPrefs::Issue::StartedAfresh: key = LanguageManager::STORE_STARTED_AFRESH; break;
        case eng::PlayerPrefs::Issue::Foreign: key = LanguageManager::STORE_FOREIGN; break;
        default: break;
    }
    UiParts::SetText(UiParts::Optional<eng::Text>(box->transform(), "Text"), UiParts::Lang(key));
    box->SetActive(true);
    // The box can be destroyed before the delay is over, so the callback holds a Ref and checks it
    // instead of keeping the raw pointer.
    eng::Ref<eng::GameObject> ref(box);
    Invoke([ref] { if (eng::GameObject* b = ref.Get()) b->SetActive(false); }, STORE_MESSAGE_SECONDS);
}

// Object and method must be the same pair that Awake bound, so that the removal names the listener
// added there.
void MainUi::OnDestroy() {
    EventDispatcher::Instance()->RemoveEventListener(EventNameList::RefreshMainUiText,
                                                     EventDispatcher::EventHandler::Bind(this, &MainUi::RefreshText));
}

void MainUi::RefreshText(const std::any&) { UiParts::SetText(startGameText, UiParts::Lang(LanguageManager::START_GAME)); }

void MainUi::RefreshVoiceBtn() {
    if (!voiceBtn) return;
    // The closed icon needs both channels off. With music off and sound on, the button still shows
    // "voiceOpen".
    bool allOff = MenuServices::IsCloseBGM() && MenuServices::IsCloseSound();
    voiceBtn->sprite = AtlasManager::Instance()->GetSpriteByName("UICommon", allOff ? "voiceClose" : "voiceOpen");
}

void MainUi::OnClickStartBtn(eng::GameObject*) {
    if (auto* ui = UIManager::Instance()) ui->CreateUI(UIType::SelectLevelPanel);
}

void MainUi::OnClickShopBtn(eng::GameObject*) {
    if (auto* ui = UIManager::Instance()) ui->CreateUI(UIType::ShopPanel);
}

void MainUi::OnClickSettingBtn(eng::GameObject*) {
    if (auto* ui = UIManager::Instance()) ui->CreateUI(UIType::SettingPanel);
}

void MainUi::OnClickVoiceBtn(eng::GameObject*) {
    // One button drives two switches, so they always leave here equal. Both off gives turnOn =
    // true and both are opened; music off with sound on gives turnOn = false, so this press
    // silences both and the next one opens both.
    bool turnOn = MenuServices::IsCloseBGM() && MenuServices::IsCloseSound();
    MenuServices::SetCloseBGM(!turnOn);
    MenuServices::SetCloseSound(!turnOn);
    RefreshVoiceBtn();
}

ENG_REGISTER_COMPONENT(MainUi, UIBase);

}  // namespace game
