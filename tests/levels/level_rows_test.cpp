// One test per row of the level table: the level's replay finishes it from the main menu on a
// fresh data folder, and its content is sound (ContentCheck, the same check as
// `roomlock --check-content`): the scene loads without a content error, every name the script
// declares is on an InteractiveBase (a suffixed name on the object before the suffix), every
// held path resolves with its type, its three memorials lie in the scene (none twice, none of
// another level), its three hints exist in all six languages.
//
// Which props belong to a level: the prop looks table (Jsons/PropLooks) lists the levels of
// every prop. A memorial must lie in the scene (GamePropObj). An inventory prop must lie in the
// scene (a GamePropObj, or a GasFire that gives it) or be obtained while the replay plays it
// (a script or mechanism gives it, or two props combine into it).
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "game/app/ContentCheck.h"
#include "game/data/GamePropData.h"
#include "game/data/GamePropDatamanager.h"
#include "game/data/LevelData.h"
#include "tests/levels/level_env.h"

namespace {

// Levels whose scene is not built yet. When your level lands, take its number out.
const std::set<int> NOT_BUILT_YET = {};

std::vector<int> LevelNumbers() {
    std::ifstream in(ROOMLOCK_ASSET_DIR "/Jsons/LevelData.json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    auto rows = nlohmann::json::parse(text.str(), nullptr, false);
    std::vector<int> out;
    if (rows.is_array())
        for (auto& r : rows)
            if (r.is_object() && r.value("levelNum", 0) > 0) out.push_back(r.value("levelNum", 0));
    return out;
}

std::string Lines(const std::vector<game::ContentError>& errors) {
    std::string s;
    for (const auto& e : errors) s += e.message + "\n";
    return s;
}

class LevelRowTest : public leveltest::LevelTest, public ::testing::WithParamInterface<int> {};

TEST_P(LevelRowTest, ItsReplayFinishesItAndItsContentIsSound) {
    const int num = GetParam();
    if (NOT_BUILT_YET.count(num)) GTEST_SKIP() << "level " << num << " is not built yet (NOT_BUILT_YET in " << __FILE__ << ")";

    // The replay, from the main menu on the fresh data folder of SetUp.
    const std::string file = ROOMLOCK_ASSET_DIR "/Replays/level" + std::to_string(num) + ".replay";
    ASSERT_TRUE(std::ifstream(file).good()) << "level " << num << " has no replay " << file;
    ReplayRun run = PlayReplay(file);
    EXPECT_TRUE(run.done) << file << " did not play to its end";
    EXPECT_EQ(run.failures, 0) << file;
    EXPECT_TRUE(run.Has("level finished")) << file << " does not finish level " << num;
    std::set<int> obtained;
    for (const auto& l : run.lines)
        if (size_t at = l.find("prop obtained: "); at != std::string::npos) obtained.insert(std::atoi(l.c_str() + at + 15));

    // The content, in the level as the player enters it.
    ASSERT_NE(game::GamePropDatamanager::Instance(), nullptr) << "the replay ends in the game with its managers";
    auto row = Record(num);
    ASSERT_NE(row, nullptr);
    game::LevelCheck check = game::ContentCheck::CheckLevel(*harness, *row);
    ASSERT_TRUE(check.built) << "level " << num << ": no scene \"" << row->levelScene << "\"";
    EXPECT_EQ(Lines(check.errors), "") << "level " << num << " has content errors";

    auto placed = game::ContentCheck::PropsInScene();
    for (int id : game::ContentCheck::PropsOfLevel(num)) {
        auto data = game::GamePropDatamanager::Instance()->GetDataById(id);
        if (!data || data->propType != game::GamePropDatamanager::IN_GAME_PROP_TYPE) continue;
        EXPECT_TRUE(placed.count(id) || obtained.count(id))
            << "level " << num << ": prop " << id << " (" << data->spriteName
            << ") is neither in the scene nor obtained in the replay";
    }
}

// The game keeps no count of frames: the same replay finishes the level at 30 frames a second
// (drags keep their duration, so a scroll flings as far and a turned part turns as far).
TEST_P(LevelRowTest, ItsReplayFinishesItAtThirtyFramesASecond) {
    const int num = GetParam();
    if (NOT_BUILT_YET.count(num)) GTEST_SKIP() << "level " << num << " is not built yet";
    const std::string file = ROOMLOCK_ASSET_DIR "/Replays/level" + std::to_string(num) + ".replay";
    ReplayRun run = PlayReplay(file, 1280, 720, 1 / 30.0f);
    EXPECT_TRUE(run.done) << file;
    EXPECT_EQ(run.failures, 0) << file << " at 1/30 s";
    EXPECT_TRUE(run.Has("level finished")) << file << " at 1/30 s";
}

// Dialogs and cards are tapped by path and objects where a finger sees them: the same replay
// finishes the level on a full-HD and on a wide phone screen, at both frame steps.
TEST_P(LevelRowTest, ItsReplayFinishesItOnAFullHdAndAWidePhoneScreenAtBothSteps) {
    const int num = GetParam();
    if (NOT_BUILT_YET.count(num)) GTEST_SKIP() << "level " << num << " is not built yet";
    const std::string file = ROOMLOCK_ASSET_DIR "/Replays/level" + std::to_string(num) + ".replay";
    struct Case {
        int w, h;
        float step;
    };
    const Case cases[] = {{1920, 1080, 0}, {1920, 1080, 1 / 30.0f}, {2340, 1080, 0}, {2340, 1080, 1 / 30.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + (c.step > 0 ? " at 1/30 s" : " at 1/60 s"));
        TearDown();
        SetUp();
        ReplayRun run = PlayReplay(file, c.w, c.h, c.step);
        EXPECT_TRUE(run.done) << file;
        EXPECT_EQ(run.failures, 0) << file;
        EXPECT_TRUE(run.Has("level finished")) << file;
    }
}

INSTANTIATE_TEST_SUITE_P(LevelData, LevelRowTest, ::testing::ValuesIn(LevelNumbers()),
                         [](const ::testing::TestParamInfo<int>& info) { return "level" + std::to_string(info.param); });

}  // namespace
