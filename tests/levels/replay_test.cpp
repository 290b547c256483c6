// Replay files: the reader's strictness, the shipped level-1 replay played headless twice with
// the same lines, reaching the selection with level 2 open; taps a finger could not make; a
// replay stopped by a signal; the campaign file and its script.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/harness/Harness.h"
#include "engine/serialize/SceneManager.h"
#include "game/data/LevelData.h"
#include "game/data/LevelDataManager.h"
#include "engine/input/Input.h"
#include "game/replay/ReplayPlayer.h"
#include "game/replay/ReplayRecorder.h"
#include "game/replay/ReplayScript.h"
#include "tests/levels/level_env.h"

using namespace game;

namespace {

TEST(ReplayScriptTest, ReadsEveryCommandAndWritesThemBackTheSameWay) {
    std::string text =
        "# comment\nstep 0.02\nwait 1.5\nframes 3\ntap 10 20\npress 1 2\nmove 3 4\nrelease 5 6\n"
        "drag 1 2 3 4 7\ntapobj Level1/a b/Iron chain_props\ntapui GamePanel(Clone)/x/#0\ntapif /(plugin) Advert/Card/CloseBtn\n"
        "key escape\nuntil panel GuidePanel 4\nuntil nopanel GuidePanel\nshot 01-menu\npassed 3\n";
    ReplayScript s;
    std::string error;
    ASSERT_TRUE(s.Parse(text, error)) << error;
    EXPECT_FLOAT_EQ(s.frameStep, 0.02f);
    ASSERT_EQ(s.commands.size(), 15u);
    EXPECT_EQ(s.commands[7].text, "Level1/a b/Iron chain_props") << "paths keep their spaces";
    EXPECT_EQ(s.commands[6].frames, 7);
    EXPECT_TRUE(s.commands[9].optional);
    ReplayScript again;
    ASSERT_TRUE(again.Parse(s.ToText(), error)) << error;
    EXPECT_EQ(again.ToText(), s.ToText());
}

TEST(ReplayScriptTest, AMalformedLineIsRefusedWithItsNumberAndNothingIsHalfRead) {
    struct Case {
        const char* line;
        const char* says;
    };
    const Case cases[] = {
        {"jump 1 2", "unknown command"},   {"tap 1", "tap wants X Y"},        {"tap 1 nan", "tap wants X Y"},  {"tap 1e39 360", "tap wants X Y"},
        {"wait -1", "wait wants"},        {"wait 99999", "wait wants"},     {"frames 1.5", "frames wants"},
        {"tapobj", "wants a name"},       {"shot ../../etc/x", "path"},     {"shot a/b", "path"},
        {"until panel", "until wants"},   {"until panel GuidePanel 0", "time-out"}, {"drag 1 2 3", "drag wants"},
        {"passed 0", "passed wants"},     {"passed", "passed wants"},       {"passed 2 3", "passed wants"},
    };
    for (const Case& c : cases) {
        ReplayScript s;
        s.commands.resize(2);
        std::string error;
        EXPECT_FALSE(s.Parse(std::string("wait 1\n") + c.line + "\n", error, "f.replay")) << c.line;
        EXPECT_NE(error.find("f.replay:2:"), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.line << " -> " << error;
        EXPECT_EQ(s.commands.size(), 2u) << "the old script is kept";
    }
    ReplayScript s;
    std::string error;
    EXPECT_FALSE(s.Parse("tap 1 2\nstep 0.01\n", error)) << "the step is fixed before the first input";
    EXPECT_FALSE(s.LoadFile("/no/such/file.replay", error));
    EXPECT_NE(error.find("cannot be read"), std::string::npos);
    EXPECT_FALSE(s.LoadFile(ROOMLOCK_ASSET_DIR "/Replays", error)) << "a folder is no empty replay that passes";
    EXPECT_NE(error.find("is a folder"), std::string::npos);
}

class ReplayPlayTest : public leveltest::LevelTest {
protected:
    // The shipped level-1 replay from a fresh data folder; its event lines.
    std::vector<std::string> Play(int& failures) {
        ReplayRun run = PlayReplay(ROOMLOCK_ASSET_DIR "/Replays/level1.replay");
        EXPECT_TRUE(run.done);
        failures = run.failures;
        return run.lines;
    }
    static bool Has(const std::vector<std::string>& lines, const std::string& part) {
        return std::any_of(lines.begin(), lines.end(), [&](auto& l) { return l.find(part) != std::string::npos; });
    }
};

// "passed N" opens level N+1 on a fresh data folder, as after finishing the levels before it.
TEST_F(ReplayPlayTest, PassedMarksTheLevelsUpToItsNumberSoTheNextCanBeStarted) {
    std::string file = dataDir + "/passed.replay";
    std::ofstream(file) << "until panel MainUi\npassed 3\nframes 2\n";
    ReplayRun run = PlayReplay(file);
    EXPECT_TRUE(run.done);
    EXPECT_EQ(run.failures, 0);
    EXPECT_TRUE(Passed(3));
    EXPECT_FALSE(Passed(4));
    EXPECT_TRUE(Record(4)->IsCanPlay());
    EXPECT_FALSE(Record(5)->IsCanPlay());
}

// A tap by path is a player's tap: a card scrolled out of its list cannot be started by it.
TEST_F(ReplayPlayTest, ATapOnAButtonScrolledOutOfViewFailsAndNamesWhatItWouldHit) {
    std::string file = dataDir + "/hidden.replay";
    // The list opens on level 10, the one to play next: level 1's card is off to the left.
    std::ofstream(file) << "until panel MainUi\npassed 9\ntapui MainUi/startText\nuntil panel SelectLevelPanel\nwait 1\n"
                           "tapui SelectLevelPanel/selectBg/Scroll View/Viewport/Content/#0/startBtn\nwait 1\n";
    ReplayRun run;
    EXPECT_NONFATAL_FAILURE(run = PlayReplay(file), "is covered or out of view (a tap there hits");
    EXPECT_TRUE(run.done);
    EXPECT_EQ(run.failures, 1);
    EXPECT_FALSE(run.Has("scene loaded: level1"));
}

// Nor can it reach an object in the room while a panel covers it (here the guide).
TEST_F(ReplayPlayTest, ATapOnAnObjectBehindAPanelFailsAndNamesThePanelsElement) {
    std::string file = dataDir + "/covered.replay";
    std::ofstream(file) << "until panel MainUi\ntapui MainUi/startText\nuntil panel SelectLevelPanel\nwait 1\n"
                           "tapui SelectLevelPanel/selectBg/Scroll View/Viewport/Content/#0/startBtn\n"
                           "until nopanel LoadingPanel 15\nuntil panel StartBgPanel\nwait 2\ntapui StartBgPanel\nwait 0.3\n"
                           "tapui StartBgPanel\nuntil panel GuidePanel\nwait 0.5\n"
                           "tapobj Level1/levelObjs/round1/Container/Fire_focus\nwait 0.5\n";
    ReplayRun run;
    EXPECT_NONFATAL_FAILURE(run = PlayReplay(file), "is behind the UI element");
    EXPECT_TRUE(run.done);
    EXPECT_EQ(run.failures, 1);
}

TEST_F(ReplayPlayTest, TheLevelOneReplayFinishesTheLevelAndGivesTheSameLinesEveryTime) {
    int failures = 0;
    auto first = Play(failures);
    EXPECT_EQ(failures, 0);
    for (const char* want : {"scene loaded: start", "panel opened: MainUi", "panel opened: SelectLevelPanel", "scene loaded: level1",
                             "panel opened: StartBgPanel", "panel opened: GuidePanel", "dialog: ", "prop obtained: 2",
                             "prop obtained: 4", "prop used: 4", "prop obtained: 8", "memorial found: 3", "level finished"})
        EXPECT_TRUE(Has(first, want)) << want;
    EXPECT_EQ(first.back().find("panel opened: SelectLevelPanel") != std::string::npos || Has(first, "scene loaded: start"), true);
    EXPECT_TRUE(LevelDataManager::Instance()->allLevelDataList[1]->IsCanPlay());
    EXPECT_EQ(LevelDataManager::Instance()->allLevelDataList[0]->GetCurMostMemorial(), 3);

    // A second run on a fresh folder says exactly the same.
    TearDown();
    SetUp();
    auto second = Play(failures);
    EXPECT_EQ(second, first);
}

// The shipped replay taps by path, and the game keeps no count of frames: it finishes the level
// at a phone's and two desktop sizes, and at 30 frames a second as at 60.
TEST_F(ReplayPlayTest, TheLevelOneReplayFinishesAtEveryScreenSizeAndFrameStep) {
    struct Case {
        int w, h;
        float step;
    };
    const Case cases[] = {{1920, 1080, 1 / 60.0f}, {2340, 1080, 1 / 60.0f}, {1280, 720, 1 / 30.0f}, {2340, 1080, 1 / 30.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " at " + std::to_string(c.step) + " s");
        TearDown();
        SetUp();
        ReplayRun run = PlayReplay(ROOMLOCK_ASSET_DIR "/Replays/level1.replay", c.w, c.h, c.step);
        EXPECT_TRUE(run.done);
        EXPECT_EQ(run.failures, 0);
        EXPECT_TRUE(run.Has("level finished"));
        EXPECT_TRUE(LevelDataManager::Instance()->allLevelDataList[1]->IsCanPlay());
    }
}

}  // namespace

namespace {

// What a player does, recorded between frames, comes back as the same touches in the file.
TEST_F(ReplayPlayTest, ARecordedTapAndSwipeAreWrittenWithTheFramesBetweenThem) {
    std::string file = dataDir + "/rec.replay";
    game::ReplayRecorder rec(file);
    auto frame = [&] {
        harness->Frame();
        rec.Observe();
    };
    frame();
    frame();
    eng::Input::FeedTouch(0, eng::TouchPhase::Began, {100, 200});
    frame();
    eng::Input::FeedTouch(0, eng::TouchPhase::Ended, {100, 200});
    frame();
    for (int i = 0; i < 3; i++) frame();
    eng::Input::FeedTouch(0, eng::TouchPhase::Began, {300, 200});
    frame();
    eng::Input::FeedTouch(0, eng::TouchPhase::Moved, {500, 200});
    frame();
    eng::Input::FeedTouch(0, eng::TouchPhase::Ended, {500, 200});
    frame();
    ReplayScript back;
    std::string error;
    ASSERT_TRUE(back.LoadFile(file, error)) << error;
    std::string text = back.ToText();
    EXPECT_NE(text.find("frames 2\npress 100.0 200.0\nrelease 100.0 200.0\nframes 3\npress 300.0 200.0\nmove 500.0 200.0\n"
                        "release 500.0 200.0\n"),
              std::string::npos)
        << text;
    EXPECT_FALSE(game::ReplayRecorder("/no/such/folder/x.replay").Save()) << "an unwritable file is refused";
}

}  // namespace

namespace {

// A finger lands inside the window or nowhere: a tap, a touch or a drag outside it is a failed
// step that names the point and the window.
TEST_F(ReplayPlayTest, ATapOutsideTheWindowFailsAndNamesThePoint) {
    struct Case {
        const char* line;
        const char* says;
    };
    const Case cases[] = {
        {"tap 1500 300", "a tap at (1500, 300), outside the 1280x720 window"},
        {"tap -4 300", "a tap at (-4, 300), outside the 1280x720 window"},
        {"press 100 900", "a touch at (100, 900), outside the 1280x720 window"},
        {"drag 100 100 1400 100 5", "a drag from or to (1400, 100), outside the 1280x720 window"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string file = dataDir + "/outside.replay";
        std::ofstream(file) << "until panel MainUi\n" << c.line << "\nframes 2\n";
        ReplayRun run;
        EXPECT_NONFATAL_FAILURE(run = PlayReplay(file), c.says);
        EXPECT_TRUE(run.done);
        EXPECT_EQ(run.failures, 1);
    }
}

// Stopped from outside, a replay has not passed: it says where it stopped and exits with 1.
TEST(ReplayProgramTest, AReplayEndedBySignalSaysSoAndExitsNonZero) {
    char dir[] = "/tmp/roomlock-replay-signal-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string file = std::string(dir) + "/long.replay";
    std::ofstream(file) << "until panel MainUi\nwait 600\n";
    std::string command = "ALSOFT_DRIVERS=null '" ROOMLOCK_BUILD_DIR "/roomlock' --headless --data-dir '" + std::string(dir) +
                          "' --replay '" + file + "' > '" + dir + "/out.txt' 2>&1 & pid=$!; sleep 3; kill -TERM $pid; wait $pid; echo $?";
    FILE* p = popen(command.c_str(), "r");
    ASSERT_NE(p, nullptr);
    char buf[64] = {0};
    std::string code = fgets(buf, sizeof buf, p) ? buf : "";
    pclose(p);
    std::ifstream in(std::string(dir) + "/out.txt");
    std::string out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(std::atoi(code.c_str()), 1) << out;
    EXPECT_NE(out.find("replay: stopped by signal 15"), std::string::npos) << out;
    EXPECT_NE(out.find("not played to its end"), std::string::npos) << out;
    EXPECT_EQ(out.find("0 failures\n"), std::string::npos) << out;
    std::filesystem::remove_all(dir);
}

// The campaign is written by its script from the level replays, and nothing else: the shipped
// file is exactly what the script makes of today's level replays.
TEST(CampaignScriptTest, TheShippedCampaignIsWhatTheScriptWritesFromTheLevelReplays) {
    char dir[] = "/tmp/roomlock-campaign-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::filesystem::path repo = dir, replays = repo / "assets/Replays";
    std::filesystem::create_directories(replays);
    for (int n = 1; n <= 10; n++) {
        std::string name = "level" + std::to_string(n) + ".replay";
        std::filesystem::copy_file(std::string(ROOMLOCK_ASSET_DIR "/Replays/") + name, replays / name);
    }
    std::string command = "/usr/bin/python3 '" ROOMLOCK_ASSET_DIR "/../scripts/campaign_replay.py' '" + repo.string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    auto slurp = [](const std::filesystem::path& f) {
        std::ifstream in(f, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    std::string made = slurp(replays / "campaign.replay"), shipped = slurp(ROOMLOCK_ASSET_DIR "/Replays/campaign.replay");
    EXPECT_FALSE(made.empty());
    EXPECT_TRUE(made == shipped) << "assets/Replays/campaign.replay differs from what scripts/campaign_replay.py writes: run the script";
    std::filesystem::remove_all(dir);
}

}  // namespace
