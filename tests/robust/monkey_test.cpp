// The monkey: random taps, drags, keys and waits thrown at the real game (the menu, then each
// built level) through the replay player, a few seeds each. Whatever it does, the game must not
// crash and what it stores must stay sane: no prop obtained twice in one visit, no used prop
// coming back, eyes never negative, memorial records 0-3, a best time only for a passed level,
// and a store that passes SQLite's integrity check.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/asset/Resources.h"
#include "engine/base/Log.h"
#include "engine/harness/Harness.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/serialize/SceneManager.h"
#include "engine/time/Time.h"
#include "game/core/FatalContentError.h"
#include "game/data/LevelData.h"
#include "game/data/LevelDataManager.h"
#include "game/data/UserDataManager.h"
#include "game/level/LevelManager.h"
#include "game/replay/ReplayPlayer.h"
#include "game/replay/ReplayScript.h"
#include "game/ui/MainUi.h"

namespace {

namespace fs = std::filesystem;

constexpr int WIDTH = 1280, HEIGHT = 720;

// A replay script of `count` random inputs; the same seed gives the same script.
std::string MonkeyScript(unsigned seed, int count) {
    std::mt19937 rng(seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    std::ostringstream s;
    s << "step 0.0333333\n";
    for (int i = 0; i < count; i++) {
        int kind = pick(0, 99);
        int x = pick(0, WIDTH - 1), y = pick(0, HEIGHT - 1);
        if (kind < 62) s << "tap " << x << " " << y << "\n";
        else if (kind < 74) s << "drag " << x << " " << y << " " << pick(0, WIDTH - 1) << " " << pick(0, HEIGHT - 1) << " " << pick(2, 12) << "\n";
        else if (kind < 78) s << "key escape\n";
        else if (kind < 84) s << "press " << x << " " << y << "\nframes " << pick(1, 40) << "\nrelease " << x << " " << y << "\n";
        else s << "frames " << pick(1, 20) << "\n";
    }
    return s.str();
}

class MonkeyTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedRoots = eng::Resources::Roots();
        eng::Resources::SetRoots({ROOMLOCK_ASSET_DIR, ROOMLOCK_GEN_ASSET_DIR});
        eng::Resources::ClearCache();
        char tmpl[] = "/tmp/roomlock-monkey-XXXXXX";
        dataDir = mkdtemp(tmpl) ? tmpl : "";
        eng::PlayerPrefs::SetDataDir(dataDir);
        harness = std::make_unique<eng::Harness>(eng::HarnessOptions{.screenWidth = WIDTH, .screenHeight = HEIGHT});
        game::FatalContentError::Clear();
    }
    void TearDown() override {
        harness.reset();
        eng::Log::SetEnabled(true);
        eng::Time::SetTimeScale(1);
        game::MainUi::oepnHandler = nullptr;
        eng::PlayerPrefs::Close();
        if (!dataDir.empty()) fs::remove_all(dataDir);
        eng::Resources::SetRoots(savedRoots);
        eng::Resources::ClearCache();
    }

    // Plays `script` on the running game; the player's event lines.
    std::vector<std::string> Play(const std::string& text, unsigned seed) {
        game::ReplayScript script;
        std::string error;
        EXPECT_TRUE(script.Parse(text, error, "monkey-" + std::to_string(seed))) << error;
        game::ReplayPlayer player(script, {});
        std::vector<std::string> lines;
        player.log.onLine = [&](const std::string& l) {
            lines.push_back(l);
            if (getenv("MONKEY_ECHO")) std::printf("%s\n", l.c_str());
        };
        for (int i = 0; i < 30 * 60 * 20 && !player.Done(); i++) {
            player.Tick();
            harness->Frame();
        }
        EXPECT_TRUE(player.Done()) << "seed " << seed;
        return lines;
    }

    // Checks what the game says and stores after a run.
    void CheckInvariants(const std::vector<std::string>& lines, unsigned seed) {
        std::set<std::string> obtained, used;
        for (const std::string& l : lines) {
            auto after = [&](const char* what) -> std::string {
                auto p = l.find(what);
                return p == std::string::npos ? "" : l.substr(p + std::string(what).size());
            };
            if (l.find("scene loaded: ") != std::string::npos) obtained.clear(), used.clear();
            if (std::string id = after("prop obtained: "); !id.empty()) {
                EXPECT_FALSE(obtained.count(id)) << "seed " << seed << ": prop " << id << " obtained twice in a visit";
                EXPECT_FALSE(used.count(id)) << "seed " << seed << ": prop " << id << " came back after it was used";
                obtained.insert(id);
            }
            if (std::string id = after("prop used: "); !id.empty()) used.insert(id);
        }
        if (auto* user = game::UserDataManager::Instance()) {
            EXPECT_GE(user->CurEyeNum(), 0) << "seed " << seed;
        }
        if (auto* levels = game::LevelDataManager::Instance())
            for (const auto& level : levels->allLevelDataList) {
                int m = level->GetCurMostMemorial();
                EXPECT_TRUE(m >= 0 && m <= 3) << "seed " << seed << ": level " << level->levelNum << " memorials " << m;
                if (level->GetMostSpeed() != "--:--:--") {
                    EXPECT_TRUE(level->IsHavePass()) << "seed " << seed << ": a best time for level " << level->levelNum << " that was never passed";
                }
            }
        std::string file = eng::PlayerPrefs::FilePath();
        eng::PlayerPrefs::Close();
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok") << "seed " << seed;
        sqlite3_finalize(st);
        sqlite3_close(db);
    }

    std::unique_ptr<eng::Harness> harness;
    std::string dataDir;
    std::vector<std::string> savedRoots;
};

constexpr int INPUTS = 3000;
constexpr unsigned SEEDS[] = {1, 2, 3};

// The menu scene: level selection, settings, shop, adverts, and whatever level a tap reaches.
TEST_F(MonkeyTest, RandomInputFromTheMainMenuBreaksNothing) {
    for (unsigned seed : SEEDS) {
        ASSERT_TRUE(eng::SceneManager::LoadScene("start"));
        harness->Frames(3);
        CheckInvariants(Play(MonkeyScript(seed, INPUTS), seed), seed);
        TearDown();
        SetUp();
    }
}

// Each level whose scene exists, entered the way the level selection enters it.
TEST_F(MonkeyTest, RandomInputInsideEveryBuiltLevelBreaksNothing) {
    ASSERT_TRUE(eng::SceneManager::LoadScene("start"));
    harness->Frames(3);
    auto* levels = game::LevelDataManager::Instance();
    ASSERT_NE(levels, nullptr);
    std::vector<std::shared_ptr<game::LevelData>> built;
    for (const auto& level : levels->allLevelDataList)
        if (fs::exists(std::string(ROOMLOCK_ASSET_DIR) + "/Scenes/" + level->levelScene + ".scene")) built.push_back(level);
    ASSERT_FALSE(built.empty());
    for (const auto& level : built) {
        for (unsigned seed : SEEDS) {
            ASSERT_TRUE(eng::SceneManager::LoadScene("start"));
            harness->Frames(3);
            game::LevelManager::Instance()->PlayInLevel(game::LevelDataManager::Instance()->allLevelDataList[level->levelNum - 1]);
            harness->Seconds(3);
            CheckInvariants(Play(MonkeyScript(seed * 100 + level->levelNum, INPUTS), seed), seed);
            TearDown();
            SetUp();
        }
    }
}

}  // namespace
