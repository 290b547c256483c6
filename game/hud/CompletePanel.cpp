#include "game/hud/CompletePanel.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/serialize/FieldIO.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/audio/AudioManager.h"
#include "game/core/AtlasManager.h"
#include "game/core/TimeTools.h"
#include "game/data/LanguageManager.h"
#include "game/data/LevelData.h"
#include "game/data/UserDataManager.h"
#include "game/hud/EyesUi.h"
#include "game/level/LevelBaseControl.h"
#include "game/level/LevelManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/native/AdsManager.h"
#include "game/native/SDK.h"
#include "game/ui/UiParts.h"
#include "game/ui/MainUi.h"
#include "game/ui/ScenesManager.h"
#include "game/ui/SelectLevelPanel.h"
#include "game/ui/UIEventListener.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {
constexpr int LATER_COMPLETION_EYES = 2;
constexpr float WAY_OUT_DELAY = 2;      // seconds before the way out shows
constexpr float WAY_OUT_FADE = 1;       // seconds of its fade-in
constexpr float TRIPLE_COUNT_RATE = 2;  // the figure climbs by 2 x GetEyeNum a second: one second to 3x
// Under the time, what its three fields are: "00:46:00" alone reads as 46 minutes.
constexpr const char* TIME_UNITS = "time_units";

std::string Lang(const char* key) { return UiParts::Lang(key); }
}  // namespace

void CompletePanel::Awake() {
    // The passed flag, the fastest time and the reward are one commit: a kill between them
    // must not keep the level passed and lose its eyes for good.
    eng::PlayerPrefs::Batch batch;
    auto* levels = LevelManager::Instance();
    std::shared_ptr<LevelData> level = levels ? levels->GetCurLevelData() : nullptr;
    LevelBaseControl* control = levels ? levels->GetCurLevelControl() : nullptr;
    if (!level) eng::Log::Error("CompletePanel: no current level; nothing is stored");
    if (level) {
        if (level->IsHavePass()) GetEyeNum = LATER_COMPLETION_EYES;
        else level->SetIsHavePass(true);
    }
    eyeNumer = static_cast<float>(GetEyeNum);

    eng::GameObject* containerObj = UiParts::OptionalObject(transform, "Container");
    eng::Transform* c = containerObj ? containerObj->transform() : nullptr;
    if (!c) eng::Log::Error("CompletePanel: no \"Container\"");

    if (auto* t = UiParts::Optional<eng::Text>(c, "levelText"))
        t->text = Lang(LanguageManager::PART) + "-" + std::to_string(level ? level->levelNum : 0);
    if (auto* t = UiParts::Optional<eng::Text>(c, "congratulate")) t->text = Lang(LanguageManager::CONGRATULATIONS);

    float elapsed = control ? eng::Time::time() - control->startTime : 0;
    if (level && control) level->UpdateMostSpeed(elapsed);
    // The time is labelled once, on its own line; the caption says what its fields are.
    if (auto* t = UiParts::Optional<eng::Text>(c, "time")) t->text = Lang(TIME_UNITS);
    if (auto* t = UiParts::Optional<eng::Text>(c, "time/Text"))
        t->text = Lang(LanguageManager::TIME) + ":" + TimeTools::GetMillionSecondStr(elapsed);

    if (eng::GameObject* memorial = UiParts::OptionalObject(c, "memorialText")) {
        if (auto* t = memorial->GetComponent<eng::Text>()) t->text = Lang(LanguageManager::MEMORIAL);
        std::vector<eng::Image*> icons = memorial->GetComponentsInChildren<eng::Image>();
        int got = control ? control->curMemorialNum : 0;
        for (int i = 0; i < got && i < static_cast<int>(icons.size()); i++)
            if (auto sprite = AtlasManager::Instance()->GetSpriteByName("UICommon", "memorialGetInGame")) icons[i]->sprite = sprite;
    }

    if (auto* t = UiParts::Optional<eng::Text>(c, "rewardText")) t->text = Lang(LanguageManager::REWARD);
    rewardNumText = UiParts::Optional<eng::Text>(c, "rewardText/Text");
    if (rewardNumText) rewardNumText->text = "+" + std::to_string(GetEyeNum);

    adBtn = UiParts::OptionalObject(c, "adButton");
    if (adBtn) UIEventListener::Get(adBtn, true)->onClick = [this](eng::GameObject* o) { OnClickAdBtn(o); };
    if (auto* t = UiParts::Optional<eng::Text>(c, "adButton/get")) t->text = Lang(LanguageManager::GET);

    noThanks = UiParts::Optional<eng::Text>(c, "no,thanks");
    if (noThanks) {
        noThanks->text = Lang(LanguageManager::NO_THANKS);
        noThanks->SetAlpha(0);
        UIEventListener::Get(noThanks->gameObject, false)->onClick = [this](eng::GameObject* o) { OnClickNoThanks(o); };
        noThanks->gameObject->SetActive(false);
    }
    if (!rewardNumText || !adBtn || !noThanks)
        eng::Log::Error("CompletePanel: needs \"Container\" with \"rewardText/Text\", \"adButton\" and \"no,thanks\"");
    // Paid here rather than before the first frame, inside the same commit as the passed flag.
    if (auto* user = UserDataManager::Instance()) user->AddEyeNum(GetEyeNum);
}

// Relies on Awake having paid already: the stored balance includes the reward, so with 50 eyes
// after a reward of 10 the counter runs from 40.
void CompletePanel::Start() {
    // The panel's own counter, above its backdrop: the eyes just paid count up there.
    if (auto* eyes = UiParts::Optional<EyesUi>(transform, "EyesUi"))
        if (auto* user = UserDataManager::Instance()) eyes->CountFrom(user->CurEyeNum() - GetEyeNum);
    Invoke([this] { StartTween(); }, WAY_OUT_DELAY);
    if (auto* audio = AudioManager::Instance())
        audio->PlayVoice(AudioManager::FINISH, AudioType::Variable, nullptr, false, ClipType::Sound);
    SDK::playScreenAd(AdsManager::END_INTERST, nullptr);
}

void CompletePanel::StartTween() {
    // Awake leaves this null when the template lacks the text; it has logged that, and no way out
    // is shown.
    if (!noThanks) return;
    noThanks->gameObject->SetActive(true);
    eng::tween::DOFade(noThanks, 1.0f, WAY_OUT_FADE)->SetLink(this);
}

void CompletePanel::OnClickAdBtn(eng::GameObject*) {
    auto* ads = AdsManager::Instance();
    if (!ads) {
        eng::Log::Error("CompletePanel: no advert service");
        return;
    }
    // The advert answers later, when the panel may be gone, so the callback holds a checked
    // reference; a captured this could dangle.
    eng::Ref<CompletePanel> self(this);
    ads->ShowVedioAd(AdsManager::EYE_REWARD, [self] {
        if (CompletePanel* panel = self.Get()) panel->ShowVedioComplete();
    });
}

void CompletePanel::ShowVedioComplete() {
    // Two taps before the first answer arrives ask for two videos: the reward is paid once.
    if (tripled) return;
    // Set before paying, so the guard above turns away a second answer.
    tripled = true;
    if (adBtn) adBtn->SetActive(false);
    // Awake has paid the single reward, so twice more makes three times: 10 and then 20 give 30.
    if (auto* user = UserDataManager::Instance()) user->AddEyeNum(GetEyeNum * 2);
    isStartTweenNum = true;
}

void CompletePanel::Update() {
    // Idle until ShowVedioComplete starts the count; the eyes are in the balance by then, and this
    // moves just the figure.
    if (!isStartTweenNum) return;
    const float target = 3.0f * static_cast<float>(GetEyeNum);
    // Scaling by the reward makes the count last one second for any positive amount: 10 climbs by
    // 20 a second to 30, and 2 climbs by 4 a second to 6.
    eyeNumer += TRIPLE_COUNT_RATE * eng::Time::deltaTime() * static_cast<float>(GetEyeNum);
    if (eyeNumer >= target) {
        // A frame seldom lands exactly on the target, so an overshoot such as 30.3 is set back to
        // 30 before the count stops.
        eyeNumer = target;
        isStartTweenNum = false;
    }
    // The cast drops the fraction: 17.9 shows as "+17".
    if (rewardNumText) rewardNumText->text = "+" + std::to_string(static_cast<int>(eyeNumer));
}

void CompletePanel::OnClickNoThanks(eng::GameObject*) {
    // The selection opens on the level to play next, its start button pulsing.
    MainUi::RegistOpenHandler([] {
        // The handler captures nothing of the panel because it runs in the next scene, and it
        // looks up the manager at that time.
        if (auto* ui = UIManager::Instance())
            if (auto* select = ui->CreateUIAs<SelectLevelPanel>(UIType::SelectLevelPanel)) select->ShowAfterLevel();
    });
    // The load comes after the registration, so the handler is in place when the main menu opens.
    if (auto* scenes = ScenesManager::Instance()) scenes->LoadScene(ScenesManager::START_SCENE);
}

// Listing GetEyeNum as a field lets the template set the first-completion reward before Awake
// reads it.
ENG_REGISTER_COMPONENT(CompletePanel, UIBase, ENG_FIELD(CompletePanel, GetEyeNum));

}  // namespace game
