#include "game/app/PanelPreview.h"

#include "game/app/LevelPreview.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/frame/Engine.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/serialize/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/audio/AudioManager.h"
#include "game/data/LanguageManager.h"
#include "game/data/HintData.h"
#include "game/data/HintDataManager.h"
#include "game/data/GamePropDatamanager.h"
#include "game/data/LevelDataManager.h"
#include "game/hud/GamePanel.h"
#include "game/hud/PropMessagePanel.h"
#include "game/level/LevelBaseControl.h"
#include "game/level/LevelManager.h"
#include "game/native/DesktopPlugin.h"
#include "game/story/StartBgPanel.h"
#include "game/story/TypeWriterEffect.h"
#include "game/ui/LoadingPanel.h"
#include "game/ui/ScenesManager.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

constexpr const char* UNLOCKED_HINTS = "unlocked";  // --panel HintPanel --show unlocked

struct PreviewState {
    UIType panel = UIType::UI_Null;
    std::string show;  // a child of the panel to switch on (an overlay such as "Credits")
    uint64_t openAtFrame = 0;
    bool done = false;
    eng::Ref<StartBgPanel> story;  // the story page, shown with its whole first text
    std::vector<int> propIds;      // --prop, in order
    int memorials = 0;             // --memorials
    int passed = 0;                // --passed
};

PreviewState& State() {
    static PreviewState s;
    return s;
}

bool ParsePanel(const std::string& name, UIType& out) {
    for (int k = 1; k <= 15; ++k)
        if (name == UITypeName(static_cast<UIType>(k))) {
            out = static_cast<UIType>(k);
            return true;
        }
    return false;
}

}  // namespace

bool PanelPreview::ParseLanguage(const std::string& v, LanguageType& out) {
    for (int k = 1; k <= 6; ++k) {
        auto t = static_cast<LanguageType>(k);
        if (v == std::to_string(k) || v == LanguageTypeName(t)) {
            out = t;
            return true;
        }
    }
    return false;
}

namespace {

// A level scene started directly has no level record yet: take the one that names it.
void EnsureCurrentLevel() {
    auto* lm = LevelManager::Instance();
    auto* levels = LevelDataManager::Instance();
    if (!lm || !levels || lm->curLeveldata) return;
    std::string scene = eng::SceneManager::GetActiveSceneName();
    for (const auto& l : levels->allLevelDataList)
        if (l->levelScene == scene) {
            lm->curLeveldata = l;
            return;
        }
    if (!levels->allLevelDataList.empty()) lm->curLeveldata = levels->allLevelDataList.front();
}

void EnsureManagers() {
    if (UIManager::Instance()) return;
    // The start-up of this build does not make the menu managers yet: make them here so
    // the pictures can still be taken.
    eng::Log::Warning("preview: the start-up registered no panel stack; registering the menu managers");
    UIManager::RegistSingleton();
    ScenesManager::RegistSingleton();
    AudioManager::RegistSingleton();
}

// With --level the level preview opens the level first; the panel comes once it has settled.
bool LevelReady() { return !LevelPreview::Active() || LevelPreview::Settled() || LevelPreview::Failed(); }

// Levels 1 to n as a player leaves them: passed, with a time and some memorials (the store is
// the run's own).
void PassLevels(int n) {
    auto* levels = LevelDataManager::Instance();
    if (!levels || n <= 0) return;
    for (const auto& l : levels->allLevelDataList) {
        if (l->levelNum > n) continue;
        l->SetIsHavePass(true);
        l->UpdateMostSpeed(25.0f + 9.5f * static_cast<float>(l->levelNum));
        l->SetCurMostMemorial(1 + l->levelNum % 3);
    }
}

// The hint cards open, as after watching their adverts (the store is the run's own).
void UnlockHintsOfCurrentLevel() {
    auto* lm = LevelManager::Instance();
    auto* hints = HintDataManager::Instance();
    if (!lm || !hints || !lm->curLeveldata) return;
    for (auto& hint : hints->GetHintDataByLevel(lm->curLeveldata->id)) hint->SetUnlocked(true);
}

void Step() {
    PreviewState& s = State();
    // The pictures are of the panels: adverts that a panel asks for are closed at once.
    if (DesktopPlugin::IsAdvertShown()) DesktopPlugin::PressClose();
    if (StartBgPanel* story = s.story.Get())
        if (TypeWriterEffect* tw = story->TypeWrite(); tw && tw->IsTyping()) tw->EndType();
    if (s.done || eng::Time::frameCount() < s.openAtFrame) return;
    if (!LevelReady()) return;
    s.done = true;
    EnsureManagers();
    UIManager* ui = UIManager::Instance();
    if (!ui) {
        eng::Log::Error("preview: no panel stack in this scene");
        return;
    }
    if (ScenesManager::Instance() && eng::SceneManager::GetActiveSceneName() == ScenesManager::START_SCENE &&
        !ui->Check(UIType::MainUi))
        ui->CreateUI(UIType::MainUi);
    EnsureCurrentLevel();
    PassLevels(s.passed);
    // The HUD with props in its inventory, as after picking them up.
    if (s.panel == UIType::GamePanel)
        if (auto* lm = LevelManager::Instance())
            if (LevelBaseControl* level = lm->GetCurLevelControl())
                if (GamePanel* hud = level->GetGamePanel())
                    for (int id : s.propIds)
                        if (auto prop = GamePropDatamanager::Instance()->GetDataById(id)) hud->GetNewProp(prop);
    if (s.panel == UIType::UI_Null || ui->Check(s.panel)) return;  // nothing more, or already open (the HUD)
    if (s.panel == UIType::HintPanel && s.show == UNLOCKED_HINTS) {
        UnlockHintsOfCurrentLevel();
        s.show.clear();
    }
    // The completion panel reads the memorials found from the level as it opens.
    if (s.panel == UIType::CompletePanel)
        if (auto* lm = LevelManager::Instance())
            if (LevelBaseControl* level = lm->GetCurLevelControl()) {
                level->curMemorialNum = s.memorials;
                if (GamePanel* hud = level->GetGamePanel()) hud->RefreshMemorial(s.memorials);
            }
    auto entry = ui->CreateUI(s.panel);
    if (!entry) {
        eng::Log::Error("preview: could not open %s", UITypeName(s.panel));
        return;
    }
    if (!s.show.empty()) {
        eng::Transform* part = entry->uiBase ? entry->uiBase->transform->Find(s.show) : nullptr;
        if (part) part->gameObject->SetActive(true);
        else eng::Log::Error("preview: %s has no \"%s\"", UITypeName(s.panel), s.show.c_str());
    }
    // The story page with the opening story, as level 1 shows it at first play.
    if (auto* story = entry->As<StartBgPanel>()) {
        story->SetData({LanguageManager::STORY_BG_1}, nullptr);
        s.story = eng::Ref<StartBgPanel>(story);
    }
    if (auto* inspect = entry->As<PropMessagePanel>()) {
        auto* props = GamePropDatamanager::Instance();
        int id = s.propIds.empty() ? 0 : s.propIds.front();
        auto prop = props ? (id ? props->GetDataById(id)
                                : (props->allPropDataList.empty() ? nullptr : props->allPropDataList.front()))
                          : nullptr;
        if (!prop) eng::Log::Error("preview: no prop %d in the prop table", id);
        else inspect->SetData(prop);
    }
    // The loading panel needs a scene to load: this one again (the picture is taken first).
    if (auto* loading = entry->As<LoadingPanel>()) loading->SetSceneName(eng::SceneManager::GetActiveSceneName());
}

}  // namespace

bool PanelPreview::Configure(int argc, const char* const* argv) {
    std::string panel, language;
    for (int i = 1; i + 1 < argc; ++i) {
        std::string a = argv[i];
        if (a == "--panel") panel = argv[++i];
        else if (a == "--language") language = argv[++i];
        else if (a == "--show") State().show = argv[++i];
        else if (a == "--prop") State().propIds.push_back(std::atoi(argv[++i]));
        else if (a == "--memorials") State().memorials = std::atoi(argv[++i]);
        else if (a == "--passed") State().passed = std::atoi(argv[++i]);
    }
    PreviewState& s = State();
    LanguageType lang = LanguageType::ENGLISH;
    if (!language.empty() && !ParseLanguage(language, lang)) {
        std::fprintf(stderr, "roomlock: --language: \"%s\" is not 1 to 6 or a language name\n", language.c_str());
        return false;
    }
    // Without --panel the language is the player's own choice (stored by main).
    if (panel.empty()) return true;
    if (!ParsePanel(panel, s.panel)) {
        std::fprintf(stderr, "roomlock: --panel: no panel kind \"%s\"\n", panel.c_str());
        return false;
    }
    char dir[] = "/tmp/roomlock-preview-XXXXXX";
    if (!mkdtemp(dir)) {
        eng::Log::Error("preview: no temporary folder for the preferences");
        return false;
    }
    eng::PlayerPrefs::SetDataDir(dir);
    static std::string tempDir = dir;
    std::atexit([] {
        eng::PlayerPrefs::Close();
        std::error_code ec;
        std::filesystem::remove_all(tempDir, ec);
    });
    eng::PlayerPrefs::SetString(LanguageManager::CUR_LANGUAGE_TYPE, LanguageTypeName(lang));
    // After the scene's own start (managers, first panel) has run.
    s.openAtFrame = eng::Time::frameCount() + 3;
    eng::Engine::AddHook(eng::FramePhase::BeforeUpdate, "PanelPreview", &Step);
    return true;
}

}  // namespace game
