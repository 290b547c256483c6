/*
 * Builds a headless level for puzzle tests and takes it apart again. SetUp swaps in the fixture's
 * resource roots, a temporary preferences folder and a log sink that collects errors, then creates
 * the harness and the managers; Load has to follow before level can be used. The helpers look
 * objects up under the room, tap them and run a frame, so a test can check the outcome straight
 * away. TearDown puts the roots back and detaches the sink, because both outlive the fixture.
 */
#include "tests/puzzles/cubes_env.h"

#include <algorithm>
#include <filesystem>

#include "engine/asset/Resources.h"
#include "engine/base/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/serialize/ComponentRegistry.h"
#include "engine/serialize/FieldIO.h"
#include "engine/time/Time.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameConfig.h"
#include "game/data/DialogDataManager.h"
#include "game/data/GamePropData.h"
#include "game/data/GamePropDatamanager.h"
#include "game/data/LanguageManager.h"
#include "game/level/GamePanel.h"
#include "game/level/GamePropUi.h"
#include "game/level/LevelManager.h"
#include "game/native/SDK.h"
#include "game/ui/UIManager.h"

using cubestest::CubesLevelControl;
ENG_REGISTER_COMPONENT(CubesLevelControl, LevelBaseControl);

namespace cubestest {

namespace fs = std::filesystem;

// Repeats are kept, since TimesTold counts how often a name came in; the answer is true whatever
// the name.
bool CubesLevelControl::DoInteractObjLogic(const std::string& name) {
    told.push_back(name);
    return true;
}

void CubesLevelControl::GetGameProp(std::shared_ptr<game::GamePropData> propData) {
    // A null prop is left out of the record but is still passed on to the base class.
    if (propData) gotProps.push_back(propData->id);
    LevelBaseControl::GetGameProp(propData);
}

int CubesLevelControl::TimesTold(const std::string& name) const {
    return static_cast<int>(std::count(told.begin(), told.end(), name));
}

void PuzzleTest::SetUp() {
    game::SDK::SetBackend(game::NativeBackend::None);
    savedRoots_ = eng::Resources::Roots();
    eng::Resources::SetRoots(
        {ROOMLOCK_TEST_FIXTURES "/puzzles/" + fixtureDir_, ROOMLOCK_ASSET_DIR, ROOMLOCK_GEN_ASSET_DIR});
    eng::Resources::ClearCache();
    char tmpl[] = "/tmp/roomlock-cubes-test-XXXXXX";
    // mkdtemp fills in the X's in place, so tmpl must be a writable array; on failure the empty
    // path tells TearDown there is no folder to delete.
    prefsDir_ = mkdtemp(tmpl) ? tmpl : "";
    eng::PlayerPrefs::SetDataDir(prefsDir_);
    eng::Log::SetEnabled(true);
    // The lambda captures nothing and reaches the fixture through self. It is attached before the
    // harness and managers exist, so errors logged while they start are collected too.
    eng::Log::SetSink(
        [](eng::LogLevel lv, const std::string& text, void* self) {
            if (lv == eng::LogLevel::Error) static_cast<PuzzleTest*>(self)->errors_.push_back(text);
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

void PuzzleTest::TearDown() {
    // The harness goes first, while the sink, the preferences and their folder are still in place.
    h.reset();
    eng::Log::SetSink(nullptr, nullptr);
    eng::Time::SetTimeScale(1);
    eng::PlayerPrefs::Close();
    if (!prefsDir_.empty()) fs::remove_all(prefsDir_);
    eng::Resources::SetRoots(savedRoots_);
    eng::Resources::ClearCache();
}

void PuzzleTest::Load(const std::string& scene) {
    ASSERT_TRUE(eng::SceneManager::LoadScene(scene)) << scene;
    h->Frames(2);
    // The cast gives null if the scene's level script is another class. A failed assertion here
    // leaves only Load; the calling test runs on unless it checks.
    level = dynamic_cast<CubesLevelControl*>(game::LevelManager::Instance()->GetCurLevelControl());
    ASSERT_NE(level, nullptr);
}

eng::GameObject* PuzzleTest::Obj(const std::string& path) const {
    eng::GameObject* root = eng::GameObject::Find("Level");
    if (!root) return nullptr;
    eng::Transform* t = root->transform()->Find("levelObjs/Room/" + path);
    return t ? t->gameObject : nullptr;
}

bool PuzzleTest::Tap(const std::string& path) {
    eng::GameObject* o = Obj(path);
    bool ok = o && h->TapObject(o);
    h->Frame();
    return ok;
}

game::GamePanel* PuzzleTest::Panel() const { return level ? level->GetGamePanel() : nullptr; }

void PuzzleTest::ClosePropPanel() {
    auto* ui = game::UIManager::Instance();
    if (ui && ui->Check(game::UIType::PropMessagePanel)) ui->PopUi();
    h->Frame();
}

void PuzzleTest::Hold(int propId) {
    level->GetGameProp(propId);
    ClosePropPanel();
    game::GamePanel* panel = Panel();
    ASSERT_NE(panel, nullptr);
    ASSERT_FALSE(panel->CurPropUiList().empty());
    // Clicking the selected entry again clears it, so the next click starts with nothing held.
    // That click takes the last entry as the prop just added, which the closing assertion
    // confirms.
    if (panel->curClickPropUi) panel->ClickPropUi(panel->curClickPropUi.Get());  // deselect
    panel->ClickPropUi(panel->CurPropUiList().back().Get());
    ASSERT_TRUE(level->IsSelectProp(propId));
}

// Zero stands for an empty inventory and also for a missing level or panel.
size_t PuzzleTest::InventoryCount() const { return Panel() ? Panel()->CurPropUiList().size() : 0; }

int PuzzleTest::ErrorsContaining(const std::string& part) const {
    return static_cast<int>(std::count_if(errors_.begin(), errors_.end(),
                                          [&](const std::string& e) { return e.find(part) != std::string::npos; }));
}

}  // namespace cubestest
