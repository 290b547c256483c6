/*
 * Gives each game test an engine of its own: fixture resource roots, a temporary preferences
 * folder, a log sink that records every line, and a new harness. SetUp saves the resource roots
 * and TearDown puts them back, since these settings are global and would leak into the next test.
 * Log lines arrive through Capture and are counted by the two Containing methods.
 */
#include "tests/game/core_test_env.h"

#include <filesystem>

#include "engine/asset/Resources.h"
#include "engine/base/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "game/core/FatalContentError.h"
#include "game/app/GameConfig.h"
#include "game/app/GameEntry.h"

namespace gametest {

namespace fs = std::filesystem;

void GameTest::SetUp() {
    savedRoots_ = eng::Resources::Roots();
    UseRoots({Fixtures()});
    char tmpl[] = "/tmp/roomlock-game-test-XXXXXX";
    // mkdtemp fills in the X characters of tmpl in place. On failure the path stays empty and
    // TearDown removes nothing.
    prefsDir_ = mkdtemp(tmpl) ? tmpl : "";
    eng::PlayerPrefs::SetDataDir(prefsDir_);
    eng::Log::SetSink(
        [](eng::LogLevel level, const std::string& text, void* self) {
            Capture(static_cast<int>(level), text, self);
        },
        this);
    // Created after the sink, so whatever the harness logs is recorded too.
    harness = std::make_unique<eng::Harness>();
    game::FatalContentError::Clear();
}

void GameTest::TearDown() {
    // The harness goes first, while the sink still points to a living fixture; the sink must be
    // cleared before the fixture ends.
    harness.reset();
    eng::Log::SetSink(nullptr, nullptr);
    eng::Log::SetEnabled(true);  // GameEntry switches it off
    eng::Time::SetTimeScale(1);
    game::FatalContentError::Clear();
    eng::PlayerPrefs::Close();
    if (!prefsDir_.empty()) fs::remove_all(prefsDir_);
    eng::Resources::SetRoots(savedRoots_);
    eng::Resources::ClearCache();
}

void GameTest::UseRoots(std::vector<std::string> roots) {
    eng::Resources::SetRoots(std::move(roots));
    // Without this, resources loaded from the former roots would still be answered.
    eng::Resources::ClearCache();
}

std::string GameTest::Fixtures(const std::string& sub) {
    std::string base = ROOMLOCK_TEST_FIXTURES "/game";
    return sub.empty() ? base : base + "/" + sub;
}

void GameTest::MakeManagerRoot() {
    eng::GameObject* root = eng::GameObject::Create("Manager");
    root->AddComponent<game::GameConfig>();
}

void GameTest::RegisterTables() {
    MakeManagerRoot();
    game::GameEntry* entry = eng::GameObject::Create("Entry")->AddComponent<game::GameEntry>();
    entry->RegistSingle();
    // Registration switches the log off, and later errors would not be captured.
    eng::Log::SetEnabled(true);
}

void GameTest::Capture(int level, const std::string& text, void* self) {
    auto* test = static_cast<GameTest*>(self);
    test->lines_.push_back(text);
    if (level == static_cast<int>(eng::LogLevel::Error)) test->errors_.push_back(text);
}

int GameTest::LinesContaining(const std::string& part) const {
    int n = 0;
    for (auto& e : lines_)
        if (e.find(part) != std::string::npos) n++;
    return n;
}

int GameTest::ErrorsContaining(const std::string& part) const {
    int n = 0;
    for (auto& e : errors_)
        if (e.find(part) != std::string::npos) n++;
    return n;
}

}  // namespace gametest
