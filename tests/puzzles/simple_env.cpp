/*
 * Sets up the world the simple-object tests run in and drives it as a player would. SetUp points
 * the asset roots at the fixtures, gives preferences a folder of their own, collects error logs in
 * errors_ and registers the managers. Load then brings in a scene and fills level, so it has to
 * run before Hold. Tap and Hold act on the scene, and the level script's records show what the
 * objects did. TearDown puts back settings that would otherwise outlive the test.
 */
#include "tests/puzzles/simple_env.h"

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
#include "game/audio/AudioObject.h"
#include "game/audio/VariableSourceManager.h"
#include "game/core/GameConfig.h"
#include "game/data/DialogDataManager.h"
#include "game/data/GamePropDatamanager.h"
#include "game/data/LanguageManager.h"
#include "game/level/GamePanel.h"
#include "game/level/GamePropUi.h"
#include "game/level/LevelManager.h"
#include "game/ui/UIManager.h"

using simpletest::SimpleLevelControl;
ENG_REGISTER_COMPONENT(SimpleLevelControl, LevelBaseControl);

namespace simpletest {

namespace fs = std::filesystem;

// The name is recorded before the answer is chosen, so a refused name still shows up in told.
bool SimpleLevelControl::DoInteractObjLogic(const std::string& name) {
    told.push_back(name);
    return !refuse.count(name);
}

// A null prop leaves no record but is still passed on, and the base call keeps the level's own
// handling in play.
void SimpleLevelControl::GetGameProp(std::shared_ptr<game::GamePropData> propData) {
    if (propData) gotProps.push_back(propData->id);
    LevelBaseControl::GetGameProp(propData);
}

int SimpleLevelControl::TimesTold(const std::string& name) const {
    return static_cast<int>(std::count(told.begin(), told.end(), name));
}

void SimpleTest::SetUp() {
    savedRoots_ = eng::Resources::Roots();
    eng::Resources::SetRoots({ROOMLOCK_TEST_FIXTURES "/puzzles/simple", ROOMLOCK_ASSET_DIR, ROOMLOCK_GEN_ASSET_DIR});
    eng::Resources::ClearCache();
    // The last argument 0 keeps a value already set in the environment.
    setenv("ROOMLOCK_AUDIO", "loopback", 0);  // sounds run on the game clock, silently
    // mkdtemp rewrites the X characters in place, so the template must be a writable array. On
    // failure prefsDir_ stays empty and TearDown removes nothing.
    char tmpl[] = "/tmp/roomlock-simple-test-XXXXXX";
    prefsDir_ = mkdtemp(tmpl) ? tmpl : "";
    eng::PlayerPrefs::SetDataDir(prefsDir_);
    eng::Log::SetEnabled(true);
    // The lambda captures nothing and gets the fixture through self, so the sink has to be cleared
    // before the fixture is destroyed.
    eng::Log::SetSink(
        [](eng::LogLevel lv, const std::string& text, void* self) {
            if (lv == eng::LogLevel::Error) static_cast<SimpleTest*>(self)->errors_.push_back(text);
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

void SimpleTest::TearDown() {
    // The world goes first, while the sink still collects errors and the preferences folder still
    // exists.
    h.reset();
    eng::Log::SetSink(nullptr, nullptr);
    eng::Time::SetTimeScale(1);
    eng::PlayerPrefs::Close();
    if (!prefsDir_.empty()) fs::remove_all(prefsDir_);
    eng::Resources::SetRoots(savedRoots_);
    eng::Resources::ClearCache();
}

// A failed ASSERT returns from Load only, not from the test that called it.
void SimpleTest::Load(const std::string& scene) {
    ASSERT_TRUE(eng::SceneManager::LoadScene(scene)) << scene;
    h->Frames(2);
    level = dynamic_cast<SimpleLevelControl*>(game::LevelManager::Instance()->GetCurLevelControl());
    ASSERT_NE(level, nullptr);
}

eng::GameObject* SimpleTest::Obj(const std::string& path) const {
    eng::GameObject* room = eng::GameObject::Find("Level");
    if (!room) return nullptr;
    eng::Transform* t = room->transform()->Find("levelObjs/Room/" + path);
    return t ? t->gameObject : nullptr;
}

// The frame runs even when the object is missing or the tap fails.
bool SimpleTest::Tap(const std::string& path) {
    eng::GameObject* o = Obj(path);
    bool ok = o && h->TapObject(o);
    h->Frame();
    return ok;
}

game::GamePanel* SimpleTest::Panel() const { return level ? level->GetGamePanel() : nullptr; }

void SimpleTest::ClosePropPanel() {
    auto* ui = game::UIManager::Instance();
    // PopUi names no panel, so it is called only after Check has reported the prop panel.
    if (ui && ui->Check(game::UIType::PropMessagePanel)) ui->PopUi();
    h->Frame();
}

void SimpleTest::Hold(int propId) {
    level->GetGameProp(propId);
    ClosePropPanel();
    game::GamePanel* panel = Panel();
    ASSERT_NE(panel, nullptr);
    ASSERT_FALSE(panel->CurPropUiList().empty());
    if (panel->curClickPropUi) panel->ClickPropUi(panel->curClickPropUi.Get());  // deselect
    // The new prop is expected in the last slot; the assertion after the click fails if another
    // prop was selected.
    panel->ClickPropUi(panel->CurPropUiList().back().Get());
    ASSERT_TRUE(level->IsSelectProp(propId));
}

size_t SimpleTest::InventoryCount() const { return Panel() ? Panel()->CurPropUiList().size() : 0; }

int SimpleTest::PlayingSounds(const std::string& sound) const {
    auto* audio = game::AudioManager::Instance();
    if (!audio || !audio->variableManager) return 0;
    int n = 0;
    for (auto& src : audio->variableManager->inUseBuffer)
        if (src && src->IsPlaying() && src->GetClipName().find(sound) != std::string::npos) n++;
    return n;
}

// Counts from SetUp onwards, so errors logged while the scene loads are included.
int SimpleTest::ErrorsContaining(const std::string& part) const {
    return static_cast<int>(std::count_if(errors_.begin(), errors_.end(),
                                          [&](const std::string& e) { return e.find(part) != std::string::npos; }));
}

}  // namespace simpletest
