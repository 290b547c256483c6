/*
 * Sets up a small running game for each puzzle test and gives the tests their hands: loading a
 * scene, tapping objects, holding props and counting sounds and logged errors. SetUp points
 * resources at the fixtures, opens a temporary preferences folder and catches error logs before it
 * creates the harness and the game's managers; TearDown undoes this. Load must succeed before Hold
 * or direct use of level, because it finds the scene's recording level script. That script notes
 * what the puzzles report and can be told to refuse.
 */
#include "tests/puzzles/puzzle_env.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/asset/Resources.h"
#include "engine/base/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/serialize/SceneManager.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/serialize/FieldIO.h"
#include "engine/time/Time.h"
#include "game/audio/AudioManager.h"
#include "game/audio/AudioObject.h"
#include "game/audio/VariableSourceManager.h"
#include "game/app/GameConfig.h"
#include "game/data/DialogDataManager.h"
#include "game/data/GamePropData.h"
#include "game/data/GamePropDatamanager.h"
#include "game/data/LanguageManager.h"
#include "game/hud/GamePanel.h"
#include "game/hud/GamePropUi.h"
#include "game/level/LevelManager.h"
#include "game/native/SDK.h"
#include "game/ui/UIManager.h"

using cubestest::CubesLevelControl;
using lockstest::LocksLevelControl;
using mechtest::MechLevelControl;
using simpletest::SimpleLevelControl;
ENG_REGISTER_COMPONENT(SimpleLevelControl, LevelBaseControl);
ENG_REGISTER_COMPONENT(MechLevelControl, LevelBaseControl);
ENG_REGISTER_COMPONENT(CubesLevelControl, LevelBaseControl);
ENG_REGISTER_COMPONENT(LocksLevelControl, LevelBaseControl);

namespace puzzletest {

namespace fs = std::filesystem;

bool RecordingLevelControl::DoInteractObjLogic(const std::string& name) {
    // Recorded before the answer is worked out, so refused names count in TimesTold too.
    told.push_back(name);
    return !refuse.count(name);
}

void RecordingLevelControl::GetGameProp(std::shared_ptr<game::GamePropData> propData) {
    // An unknown prop arrives as null: it is not recorded but is still passed on to the base
    // class.
    if (propData) gotProps.push_back(propData->id);
    LevelBaseControl::GetGameProp(propData);
}

int RecordingLevelControl::TimesTold(const std::string& name) const {
    return static_cast<int>(std::count(told.begin(), told.end(), name));
}

void PuzzleEnv::SetUp() {
    if (options_.noNativeSdk) game::SDK::SetBackend(game::NativeBackend::None);
    savedRoots_ = eng::Resources::Roots();
    eng::Resources::SetRoots(
        {ROOMLOCK_TEST_FIXTURES "/puzzles/" + options_.fixtureDir, ROOMLOCK_ASSET_DIR, ROOMLOCK_GEN_ASSET_DIR});
    // Assets cached under the previous roots could otherwise be served in place of this suite's
    // fixtures.
    eng::Resources::ClearCache();
    // The last argument 0 keeps a value already set in the environment, so a caller can choose
    // another audio mode.
    if (options_.loopbackAudio) setenv("ROOMLOCK_AUDIO", "loopback", 0);
    std::string tmpl = "/tmp/roomlock-" + options_.fixtureDir + "-test-XXXXXX";
    // mkdtemp fills in the X characters inside tmpl itself, so tmpl is the real path afterwards.
    // On failure the path stays empty, and TearDown then deletes nothing.
    prefsDir_ = mkdtemp(tmpl.data()) ? tmpl : "";
    eng::PlayerPrefs::SetDataDir(prefsDir_);
    eng::Log::SetEnabled(true);
    // The sink is a plain function without captures, so the fixture travels as the self pointer.
    // It is installed before the harness, so errors from creating the managers are collected too.
    eng::Log::SetSink(
        [](eng::LogLevel lv, const std::string& text, void* self) {
            if (lv == eng::LogLevel::Error) static_cast<PuzzleEnv*>(self)->errors_.push_back(text);
        },
        this);
    h = std::make_unique<eng::Harness>();
    eng::GameObject::Create("Manager")->AddComponent<game::GameConfig>();
    game::UIManager::RegistSingleton();
    game::LevelManager::RegistSingleton();
    game::GamePropDatamanager::RegistSingleton();
    game::LanguageManager::RegistSingleton();
    game::DialogDataManager::RegistSingleton();
    game::AudioManager::RegistSingleton();
}

void PuzzleEnv::TearDown() {
    // The harness goes first, while the log sink, preferences and resource roots it may still use
    // are in place.
    h.reset();
    eng::Log::SetSink(nullptr, nullptr);
    eng::Time::SetTimeScale(1);
    // Closed before its folder is deleted on the next line.
    eng::PlayerPrefs::Close();
    if (!prefsDir_.empty()) fs::remove_all(prefsDir_);
    eng::Resources::SetRoots(savedRoots_);
    eng::Resources::ClearCache();
}

void PuzzleEnv::Load(const std::string& scene) {
    ASSERT_TRUE(eng::SceneManager::LoadScene(scene)) << scene;
    // Gives the scene's scripts frames to start before the level manager is asked for the current
    // level.
    h->Frames(2);
    game::LevelBaseControl* cur = game::LevelManager::Instance()->GetCurLevelControl();
    // The suite's own script, not merely any recording one.
    level = cur && std::type_index(typeid(*cur)) == options_.control ? dynamic_cast<RecordingLevelControl*>(cur)
                                                                     : nullptr;
    // Hold uses level without checking it, so a scene with the wrong script has to fail here.
    ASSERT_NE(level, nullptr);
}

eng::GameObject* PuzzleEnv::Obj(const std::string& path) const {
    eng::GameObject* root = eng::GameObject::Find("Level");
    if (!root) return nullptr;
    // Paths in the tests are relative to the room, so "box" means Level/levelObjs/Room/box. A path
    // that is not found gives null.
    eng::Transform* t = root->transform()->Find("levelObjs/Room/" + path);
    return t ? t->gameObject : nullptr;
}

bool PuzzleEnv::Tap(const std::string& path) {
    eng::GameObject* o = Obj(path);
    // True means the tap landed on the object, not that the object did anything. The frame runs
    // either way.
    bool ok = o && h->TapObject(o);
    h->Frame();
    return ok;
}

game::GamePanel* PuzzleEnv::Panel() const { return level ? level->GetGamePanel() : nullptr; }

void PuzzleEnv::ClosePropPanel() {
    auto* ui = game::UIManager::Instance();
    // Receiving a prop may bring up its message panel, which has to go before the next tap.
    if (ui && ui->Check(game::UIType::PropMessagePanel)) ui->PopUi();
    h->Frame();
}

void PuzzleEnv::Hold(int propId) {
    level->GetGameProp(propId);
    ClosePropPanel();
    game::GamePanel* panel = Panel();
    ASSERT_NE(panel, nullptr);
    ASSERT_FALSE(panel->CurPropUiList().empty());
    // An earlier prop may still be selected; clicking it again lets go of it, so just the new one
    // ends up in hand.
    if (panel->curClickPropUi) panel->ClickPropUi(panel->curClickPropUi.Get());  // deselect
    // The prop just received is the last in the list, which matters when the inventory holds two
    // with the same id.
    panel->ClickPropUi(panel->CurPropUiList().back().Get());
    ASSERT_TRUE(level->IsSelectProp(propId));
}

size_t PuzzleEnv::InventoryCount() const { return Panel() ? Panel()->CurPropUiList().size() : 0; }

int PuzzleEnv::PlayingSounds(const std::string& sound) const {
    auto* audio = game::AudioManager::Instance();
    if (!audio || !audio->variableManager) return 0;
    int n = 0;
    // Counts sources playing at this moment, matching part of the clip name, so a sound that has
    // ended no longer counts.
    for (auto& src : audio->variableManager->inUseBuffer)
        if (src && src->IsPlaying() && src->GetClipName().find(sound) != std::string::npos) n++;
    return n;
}

int PuzzleEnv::ErrorsContaining(const std::string& part) const {
    // Counts messages since SetUp, as Load does not clear them; a message that holds the text
    // twice counts once.
    return static_cast<int>(std::count_if(errors_.begin(), errors_.end(),
                                          [&](const std::string& e) { return e.find(part) != std::string::npos; }));
}

}  // namespace puzzletest
