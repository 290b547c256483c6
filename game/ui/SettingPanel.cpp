/*
 * Awake finds and binds the panel's switches, language arrows, close buttons and credits; Start
 * fills in their state and texts. The music and sound state is not kept here: a click writes it
 * through MenuServices, and RefreshVoiceUi reads it back to choose which half of each switch is
 * visible. A language change goes through ApplyLanguage, which also notifies the main menu by an
 * event. The credits rows are built once in Start, and after that only their intro is translated
 * again.
 */
#include "game/ui/SettingPanel.h"

#include "engine/asset/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/serialize/FieldIO.h"
#include "engine/ui/Text.h"
#include "game/core/EventDispatcher.h"
#include "game/data/LanguageManager.h"
#include "game/ui/CreditsList.h"
#include "game/ui/MenuServices.h"
#include "game/ui/UIEventListener.h"
#include "game/ui/UiParts.h"

namespace game {

namespace {
eng::GameObject* LabelledSwitch(eng::Transform* root, const std::string& path) { return UiParts::Object(root, path); }
}  // namespace

// Languages are numbered from 1 to count, and both arrows wrap round. With 3 languages, left goes
// from 3 to 2 and from 1 to 3; a value below 1 also lands on the last.
int SettingPanel::LeftLanguage(int cur, int count) { return cur < 2 ? count : cur - 1; }
// With 3 languages, right goes from 2 to 3 and from 3 to 1, because 3 + 1 exceeds count.
int SettingPanel::RightLanguage(int cur, int count) { return cur + 1 > count ? 1 : cur + 1; }

void SettingPanel::Awake() {
    eng::Transform* c = UiParts::Trans(transform, "Container");
    bgmText = UiParts::Get<eng::Text>(c, "BGM", "text");
    bgmOn = LabelledSwitch(c, "BGM/on");
    bgmOff = LabelledSwitch(c, "BGM/off");
    soundText = UiParts::Get<eng::Text>(c, "SOUND", "text");
    soundOn = LabelledSwitch(c, "SOUND/on");
    soundOff = LabelledSwitch(c, "SOUND/off");
    feedBackText = UiParts::Get<eng::Text>(c, "back", "text");
    curLanguage = UiParts::Get<eng::Text>(c, "curLanguage", "text");
    leftBtn = UiParts::Object(c, "leftBtn");
    rightBtn = UiParts::Object(c, "rightBtn");
    titleText = UiParts::Get<eng::Text>(c, "title", "text");
    creditsBtn = UiParts::OptionalObject(c, "creditsBtn");
    creditsRoot = UiParts::OptionalObject(transform, "Credits");

    // Skips an object that was not found, so a missing child costs only its own click. The inner
    // lambda copies fn, because it is called long after this scope has ended.
    auto bind = [this](eng::GameObject* obj, bool anim, void (SettingPanel::*fn)(eng::GameObject*)) {
        if (obj) UIEventListener::Get(obj, anim)->onClick = [this, fn](eng::GameObject* o) { (this->*fn)(o); };
    };
    bind(bgmOn, true, &SettingPanel::OnClickBgmOn);
    bind(bgmOff, true, &SettingPanel::OnClickBgmOff);
    bind(soundOn, true, &SettingPanel::OnClickSoundOn);
    bind(soundOff, true, &SettingPanel::OnClickSoundOff);
    bind(leftBtn, true, &SettingPanel::OnClickLeft);
    bind(rightBtn, true, &SettingPanel::OnClickRight);
    bind(UiParts::Object(transform, "bg"), false, &SettingPanel::CloseThis);
    // A tap outside is not something a new player tries: the panel has its own close button too.
    bind(UiParts::OptionalObject(c, "closeBtn"), true, &SettingPanel::CloseThis);
    bind(creditsBtn, true, &SettingPanel::OnClickCredits);
    // The credits page is optional, so its transform is asked for only when the page exists.
    bind(UiParts::OptionalObject(creditsRoot ? creditsRoot->transform() : nullptr, "closeBtn"), true,
         &SettingPanel::OnClickCloseCredits);
    // The number of languages, read once as the wrap-around limit for the two arrows.
    if (auto* lm = LanguageManager::Instance()) curLanguageNum = lm->GetCurLanguageNum();
}

void SettingPanel::Start() {
    RefreshVoiceUi();
    RefreshText();
    // FillCredits uses creditsRoot without testing it, so the test has to be made here. It also
    // writes the intro itself, because RefreshText has already run by the time creditsIntro is
    // assigned.
    if (creditsRoot) FillCredits();
}

// Exactly one object of each pair is made active. The visible one names the present state, not
// what a tap on it will do.
void SettingPanel::RefreshVoiceUi() {
    bool bgmClosed = MenuServices::IsCloseBGM();
    bool soundClosed = MenuServices::IsCloseSound();
    UiParts::SetActive(bgmOn, !bgmClosed);
    UiParts::SetActive(bgmOff, bgmClosed);
    UiParts::SetActive(soundOn, !soundClosed);
    UiParts::SetActive(soundOff, soundClosed);
}

void SettingPanel::RefreshText() {
    // Both labels of a switch are written, the hidden one included, so a click on a switch only
    // has to swap the objects and needs no new texts.
    auto label = [](eng::GameObject* obj) { return obj ? obj->GetComponentInChildren<eng::Text>(true) : nullptr; };
    UiParts::SetText(label(bgmOn), UiParts::Lang(LanguageManager::ON));
    UiParts::SetText(label(soundOn), UiParts::Lang(LanguageManager::ON));
    UiParts::SetText(label(bgmOff), UiParts::Lang(LanguageManager::OFF));
    UiParts::SetText(label(soundOff), UiParts::Lang(LanguageManager::OFF));
    UiParts::SetText(titleText, UiParts::Lang(LanguageManager::OPTION));
    // The colon is added here and is not part of the looked-up text.
    UiParts::SetText(soundText, UiParts::Lang(LanguageManager::SOUND) + ":");
    UiParts::SetText(bgmText, UiParts::Lang(LanguageManager::BGM) + ":");
    UiParts::SetText(curLanguage, UiParts::Lang(LanguageManager::LANGUAGE_DESC));
    UiParts::SetText(feedBackText, UiParts::Lang(LanguageManager::FEED_BACK));
    if (creditsBtn) UiParts::SetText(creditsBtn->GetComponentInChildren<eng::Text>(true), UiParts::Lang("credits"));
    UiParts::SetText(creditsIntro, UiParts::Lang(CREDITS_INTRO));
}

// The language must be set before any text is looked up again. The event comes last and makes the
// main menu rewrite its start label, which this panel does not reach itself.
void SettingPanel::ApplyLanguage(int value) {
    if (auto* lm = LanguageManager::Instance()) lm->SetCurLanguage(static_cast<LanguageType>(value));
    RefreshText();
    EventDispatcher::Instance()->InvokeEvent(EventNameList::RefreshMainUiText);
}

void SettingPanel::OnClickLeft(eng::GameObject*) {
    auto* lm = LanguageManager::Instance();
    if (!lm) return;
    // The step starts from the manager's current language and not from a copy held by the panel,
    // so it stays right if the language was changed elsewhere.
    ApplyLanguage(LeftLanguage(static_cast<int>(lm->curLanugageType()), curLanguageNum));
}

void SettingPanel::OnClickRight(eng::GameObject*) {
    auto* lm = LanguageManager::Instance();
    if (!lm) return;
    ApplyLanguage(RightLanguage(static_cast<int>(lm->curLanugageType()), curLanguageNum));
}

// Called when the visible "on" object is tapped, so it turns the music off: close is true. The
// "off" object does the reverse.
void SettingPanel::OnClickBgmOn(eng::GameObject*) {
    MenuServices::SetCloseBGM(true);
    RefreshVoiceUi();
}
void SettingPanel::OnClickBgmOff(eng::GameObject*) {
    MenuServices::SetCloseBGM(false);
    RefreshVoiceUi();
}
// The same inversion as for the music: a tap on "on" closes the sound channel.
void SettingPanel::OnClickSoundOn(eng::GameObject*) {
    MenuServices::SetCloseSound(true);
    RefreshVoiceUi();
}
void SettingPanel::OnClickSoundOff(eng::GameObject*) {
    MenuServices::SetCloseSound(false);
    RefreshVoiceUi();
}

// Opening and closing only toggles the page. Its rows stay, so nothing is loaded or built again.
void SettingPanel::OnClickCredits(eng::GameObject*) { UiParts::SetActive(creditsRoot, true); }
void SettingPanel::OnClickCloseCredits(eng::GameObject*) { UiParts::SetActive(creditsRoot, false); }

// One row per line, copied from the template row "Content/Text": the intro, then per licence
// its name, its address, the notices its archives ask for and its works as "title - author".
void SettingPanel::FillCredits() {
    // Without the template row there is nothing to copy, and the credits stay as they are in the
    // scene.
    eng::Text* row = UiParts::Optional<eng::Text>(creditsRoot->transform(), "Scroll View/Viewport/Content/Text");
    if (!row) return;
    eng::Transform* content = row->transform->parent();
    // A copy starts out with the template's properties, so each call sets text, size, style and
    // colour itself.
    auto add = [&](const std::string& text, int size, eng::FontStyle style, eng::Color color, const char* name) {
        eng::Text* t = eng::Instantiate(row, content);
        t->gameObject->name = name;
        t->text = text;
        t->fontSize = size;
        t->fontStyle = style;
        t->color = color;
    };
    const eng::Color heading(0.93f, 0.66f, 0.27f, 1), plain = row->color, dim(0.72f, 0.69f, 0.64f, 1);
    // The template doubles as the intro row. It is remembered because RefreshText translates it
    // again after a language change, while the copied rows hold text from the credits list and
    // stay as built.
    creditsIntro = row;
    row->text = UiParts::Lang(CREDITS_INTRO);
    for (const CreditGroup& g : CreditsList::Load()) {
        // Sizes follow the template, so changing it rescales the whole list. With a template size
        // of 24, the gap is 12, the licence heading 32, addresses and notices 18, and works 24.
        add(" ", row->fontSize / 2, eng::FontStyle::Normal, plain, "gap");
        add(g.licence, row->fontSize + 8, eng::FontStyle::Bold, heading, "licence");
        if (!g.licenceUrl.empty()) add(g.licenceUrl, row->fontSize - 6, eng::FontStyle::Normal, dim, "licenceUrl");
        for (const std::string& n : g.notices) add(n, row->fontSize - 6, eng::FontStyle::Italic, dim, "notice");
        for (const CreditWork& w : g.works)
            add(w.title + "  \u2014  " + w.author, row->fontSize, eng::FontStyle::Normal, plain, "work");
    }
}

ENG_REGISTER_COMPONENT(SettingPanel, UIBase);

}  // namespace game
