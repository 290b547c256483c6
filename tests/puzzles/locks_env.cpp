/*
 * Prepares a silent, headless level for lock tests and clears it away afterwards. SetUp points the
 * resources at the lock fixtures, chooses the audio mode, attaches an error collector and only
 * then creates the harness and managers. A test next calls Load, which sets level, and then works
 * through taps, waits and the counting helpers. What the locks report ends up in told, and what
 * goes wrong ends up in errors_, which keeps growing across several loads in one test.
 */
#include "tests/puzzles/locks_env.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/asset/Resources.h"
#include "engine/base/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/serialize/ComponentRegistry.h"
#include "engine/time/Time.h"
#include "game/audio/AudioManager.h"
#include "game/audio/AudioObject.h"
#include "game/audio/VariableSourceManager.h"
#include "game/core/GameConfig.h"
#include "game/data/DialogDataManager.h"
#include "game/data/GamePropDatamanager.h"
#include "game/data/LanguageManager.h"
#include "game/level/LevelManager.h"
#include "game/native/SDK.h"
#include "game/ui/UIManager.h"

using lockstest::LocksLevelControl;
ENG_REGISTER_COMPONENT(LocksLevelControl, LevelBaseControl);

namespace lockstest {

namespace fs = std::filesystem;

// Returns true for every name and does not call the base class, so the locks' reports are recorded
// and nothing more happens here.
bool LocksLevelControl::DoInteractObjLogic(const std::string& name) {
    told.push_back(name);
    return true;
}

int LocksLevelControl::TimesTold(const std::string& name) const {
    return static_cast<int>(std::count(told.begin(), told.end(), name));
}

void LocksTest::SetUp() {
    savedRoots_ = eng::Resources::Roots();
    eng::Resources::SetRoots({ROOMLOCK_TEST_FIXTURES "/puzzles/locks", ROOMLOCK_ASSET_DIR, ROOMLOCK_GEN_ASSET_DIR});
    eng::Resources::ClearCache();
    // The last argument, 0, keeps a value already present in the environment, so a run can choose
    // another audio mode from outside. It is set before the audio manager is created.
    setenv("ROOMLOCK_AUDIO", "loopback", 0);  // sounds run on the game clock, silently
    game::SDK::SetBackend(game::NativeBackend::None);
    char tmpl[] = "/tmp/roomlock-locks-test-XXXXXX";
    // The buffer now holds the real folder name; an empty prefsDir_ marks failure and keeps
    // TearDown from deleting anything.
    prefsDir_ = mkdtemp(tmpl) ? tmpl : "";
    eng::PlayerPrefs::SetDataDir(prefsDir_);
    eng::Log::SetEnabled(true);
    // The sink gets a raw pointer to this fixture, so TearDown must detach it before the fixture
    // is destroyed. Levels other than Error are dropped.
    eng::Log::SetSink(
        [](eng::LogLevel lv, const std::string& text, void* self) {
            if (lv == eng::LogLevel::Error) static_cast<LocksTest*>(self)->errors_.push_back(text);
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

void LocksTest::TearDown() {
    h.reset();
    eng::Log::SetSink(nullptr, nullptr);
    // The time scale is shared by the whole process, so a value left by one test would change how
    // the next one runs.
    eng::Time::SetTimeScale(1);
    eng::PlayerPrefs::Close();
    if (!prefsDir_.empty()) fs::remove_all(prefsDir_);
    eng::Resources::SetRoots(savedRoots_);
    eng::Resources::ClearCache();
}

void LocksTest::Load(const std::string& scene) {
    ASSERT_TRUE(eng::SceneManager::LoadScene(scene)) << scene;
    h->Frames(2);
    // Every Load replaces level; component pointers fetched before it must be fetched again.
    level = dynamic_cast<LocksLevelControl*>(game::LevelManager::Instance()->GetCurLevelControl());
    ASSERT_NE(level, nullptr);
}

eng::GameObject* LocksTest::Obj(const std::string& path) const {
    eng::GameObject* root = eng::GameObject::Find("Level");
    if (!root) return nullptr;
    eng::Transform* t = root->transform()->Find("levelObjs/Room/" + path);
    return t ? t->gameObject : nullptr;
}

bool LocksTest::Tap(const std::string& path) {
    eng::GameObject* o = Obj(path);
    bool ok = o && h->TapObject(o);
    // The frame runs even when the object is missing or the tap fails, so time moves on equally
    // either way.
    h->Frame();
    return ok;
}

void LocksTest::Seconds(float s) { h->Seconds(s); }

// Counts messages that contain the text, not occurrences within a message; an empty text would
// match every error.
int LocksTest::ErrorsContaining(const std::string& part) const {
    return static_cast<int>(std::count_if(errors_.begin(), errors_.end(),
                                          [&](const std::string& e) { return e.find(part) != std::string::npos; }));
}

int LocksTest::SoundsPlayed(const std::string& name) const {
    auto* audio = game::AudioManager::Instance();
    if (!audio || !audio->variableManager) return 0;
    int n = 0;
    // Only sources playing at this moment count, so a finished clip no longer shows. The name
    // matches any part of the clip name, and tests wait out earlier sounds before expecting an
    // exact number.
    for (auto& src : audio->variableManager->inUseBuffer)
        if (src && src->IsPlaying() && src->GetClipName().find(name) != std::string::npos) n++;
    return n;
}

}  // namespace lockstest
