// The level preview (--level N --view K --facing F): the level opens from the first scene with
// nothing over its HUD, at the asked view and facing; bad or unbuilt levels are refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/asset/Resources.h"

#include "engine/scene/Transform.h"
#include "game/app/LevelPreview.h"
#include "game/hud/GamePanel.h"
#include "game/level/CameraControl.h"
#include "game/level/LevelBaseControl.h"
#include "game/level/LevelObjBase.h"
#include "game/story/DialogPanel.h"
#include "game/ui/UIManager.h"
#include "tests/levels/level_env.h"

using namespace game;

namespace {

// Everything on LevelPreview is a static call, so a preview installed by one test would still
// stand in the next. The fixture takes it away after every test, also when a failed ASSERT has
// left the test body early.
class LevelPreviewTest : public leveltest::LevelTest {
protected:
    void TearDown() override {
        // Must bear a second call with nothing installed: the test of the two-view level
        // uninstalls the preview itself and then comes through here as well.
        LevelPreview::Uninstall();
        LevelTest::TearDown();
    }
};

TEST_F(LevelPreviewTest, OpensTheLevelAtTheAskedViewAndFacingWithNothingOverTheHud) {
    // A facing counts quarter turns, so 1 stands for 90 degrees and 3 for 270.
    for (int facing : {1, 3}) {
        SCOPED_TRACE(facing);
        StartGame();
        // Installed on a game that already runs: the preview then works over the frames that
        // follow, not inside this call.
        LevelPreview::Install({.levelNum = 1, .view = 0, .facing = facing});
        // Waiting for either outcome ends the run as soon as the preview fails instead of using up
        // the whole time-out; the next line then tells which of the two it was.
        ASSERT_TRUE(harness->RunUntil([] { return LevelPreview::Settled() || LevelPreview::Failed(); }, 20));
        ASSERT_TRUE(LevelPreview::Settled());
        LevelBaseControl* level = Level();
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->GetCurLevelObj(), level->AllLevelObjs()[0].Get());
        CameraControl* cam = level->GetCameraControl();
        ASSERT_NE(cam, nullptr);
        EXPECT_EQ(cam->curRoateY, facing * 90.0f);
        // The control's own field must match exactly, while the angle read back from the transform
        // is allowed a little rounding.
        EXPECT_NEAR(cam->transform->eulerAngles().y, facing * 90.0f, 0.01f);
        auto top = UIManager::Instance()->PeekUi();
        ASSERT_NE(top, nullptr);
        EXPECT_EQ(top->type, UIType::GamePanel) << "the story and the guide are skipped";
        EXPECT_EQ(LastDialog(), "") << "the opening dialog is skipped";
        EXPECT_EQ(Errors(), std::vector<std::string>{});
        // The next facing needs a fresh game, so the fixture is torn down and set up by hand. The
        // order leaves a set-up fixture after the last pass, which is what gtest's own TearDown
        // expects to find.
        TearDown();
        SetUp();
    }
}

// A level of two views (in a resource root of its own, as level 1 of its level table).
TEST_F(LevelPreviewTest, ViewKIsTheLevelsKthView) {
    // The resource roots are shared by the whole test program, so they are kept here and put back
    // at the end.
    auto saved = eng::Resources::Roots();
    // mkdtemp writes the folder's real name over the X's, so this has to be a writable array and
    // not a pointer to a literal.
    char tmpl[] = "/tmp/roomlock-preview-views-XXXXXX";
    std::filesystem::path root = mkdtemp(tmpl);
    std::filesystem::create_directories(root / "Jsons");
    std::filesystem::create_directories(root / "Scenes");
    // The stream is a temporary: it is flushed and closed at the end of the statement, so the file
    // is complete before anything reads it.
    std::ofstream(root / "Jsons/LevelData.json")
        << R"([{"id": 1, "levelNum": 1, "difficult": 1, "levelScene": "two_views", "unlockType": 1, "unlockPrice": 0}])";
    // A view with two % marks, the first for its name and the second for its x position.
    const std::string view = R"({"name": "%", "position": [%, 0, 0], "components": [{"type": "LevelObjBase"}], "children": [
        {"name": "cameraControlPos", "position": [0, 1.6, 0], "children": [{"name": "cameraZoomPos", "position": [0, 0, -1]}]}]})";
    auto viewNamed = [&](const char* name, const char* x) {
        // Works on a copy, and the order counts: once the name has replaced the first mark, the
        // same search finds the x. "study" and "10" give a view named study at [10, 0, 0].
        std::string v = view;
        v.replace(v.find('%'), 1, name);
        v.replace(v.find('%'), 1, x);
        return v;
    };
    // The order of the children under levelObjs is the order of the views, so hall is view 0 and
    // study is view 1.
    std::ofstream(root / "Scenes/two_views.scene")
        << R"({"objects": [{"name": "Level", "components": [{"type": "LevelBaseControl"}], "children": [{"name": "levelObjs", "children": [)"
        << viewNamed("hall", "0") << ", " << viewNamed("study", "10") << "]}]}]}";
    // The temporary root stands first so that its LevelData.json is taken before the shipped one;
    // the start scene and all else still come from the usual roots.
    eng::Resources::SetRoots({root.string(), ROOMLOCK_ASSET_DIR, ROOMLOCK_GEN_ASSET_DIR});
    // Without this a level table read by an earlier test could be served again from the cache.
    eng::Resources::ClearCache();

    StartGame();
    LevelPreview::Install({.levelNum = 1, .view = 1, .facing = 2});
    EXPECT_TRUE(harness->RunUntil([] { return LevelPreview::Settled() || LevelPreview::Failed(); }, 20));
    EXPECT_TRUE(LevelPreview::Settled());
    LevelBaseControl* level = Level();
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->AllLevelObjs().size(), 2u);
    // Views count from 0, so view 1 is the second entry, at x 10.
    EXPECT_EQ(level->GetCurLevelObj(), level->AllLevelObjs()[1].Get());
    EXPECT_EQ(level->GetCurLevelObj()->gameObject->name, "study");
    ASSERT_NE(level->GetCameraControl(), nullptr);
    EXPECT_EQ(level->GetCameraControl()->curRoateY, 180.0f);
    LevelPreview::Uninstall();
    // The running game goes before the roots change and the folder is deleted, so nothing alive
    // still depends on the temporary files.
    harness.reset();
    eng::Resources::SetRoots(saved);
    // Cleared once more after the roots are back, or later tests could get the two-view table as
    // level 1.
    eng::Resources::ClearCache();
    std::filesystem::remove_all(root);
}

TEST_F(LevelPreviewTest, AViewTheLevelDoesNotHaveFailsWithTheRangeItHas) {
    StartGame();
    // The shipped level 1 has a single view, so 0 is the only number it takes. The facing is left
    // at its default.
    LevelPreview::Install({.levelNum = 1, .view = 4});
    ASSERT_TRUE(harness->RunUntil([] { return LevelPreview::Settled() || LevelPreview::Failed(); }, 20));
    EXPECT_TRUE(LevelPreview::Failed());
    EXPECT_EQ(ErrorsContaining("level 1 has views 0 to 0"), 1);
    // Finish is handed 0 and answers 1, so a failed preview cannot end as a success.
    EXPECT_EQ(LevelPreview::Finish(0), 1);
}

// A plain TEST without the fixture: Configure judges the arguments and the level table alone, with
// no game started.
TEST(LevelPreviewOptions, BadValuesAndUnbuiltLevelsAreRefusedBeforeAnythingRuns) {
    struct Case {
        std::vector<std::string> args;
        LevelPreview::Setup want;
    };
    // Facings run from 0 to 3, so 4 is the first one refused. A facing without a level is an
    // error, but a scene that belongs to no level is none of the preview's business and gives
    // None.
    const Case cases[] = {
        {{"roomlock", "--level", "0"}, LevelPreview::Setup::BadCommandLine},
        {{"roomlock", "--level", "x"}, LevelPreview::Setup::BadCommandLine},
        {{"roomlock", "--level", "99"}, LevelPreview::Setup::BadCommandLine},
        {{"roomlock", "--level", "1", "--facing", "4"}, LevelPreview::Setup::BadCommandLine},
        {{"roomlock", "--level", "1", "--view", "-1"}, LevelPreview::Setup::BadCommandLine},
        {{"roomlock", "--facing", "1"}, LevelPreview::Setup::BadCommandLine},
        {{"roomlock", "--level"}, LevelPreview::Setup::BadCommandLine},
        {{"roomlock", "--scene", "start"}, LevelPreview::Setup::None},
        {{"roomlock"}, LevelPreview::Setup::None},
    };
    for (const Case& c : cases) {
        // Configure takes the arguments by reference and may rewrite them, so each case hands over
        // a copy.
        auto args = c.args;
        EXPECT_EQ(LevelPreview::Configure(args), c.want) << testing::PrintToString(c.args);
        EXPECT_FALSE(LevelPreview::Active());
    }

    // A level's scene given to --scene opens as that level (a scene alone would have no managers),
    // and a picture runs until the level has settled.
    std::vector<std::string> args = {"roomlock", "--scene", "level1", "--screenshot", "x.png", "--data-dir", "/tmp/unused"};
    EXPECT_EQ(LevelPreview::Configure(args), LevelPreview::Setup::Installed);
    EXPECT_TRUE(LevelPreview::Active());
    // The --scene pair is used up, so the program does not open the bare scene as well; the other
    // arguments keep their order. The added frame count is about 19 days at 60 frames a second, so
    // it is not what ends the run.
    EXPECT_EQ(args, (std::vector<std::string>{"roomlock", "--screenshot", "x.png", "--data-dir", "/tmp/unused", "--frames", "100000000"}));
    // There is no fixture here to do it, and the preview would stay active for the next test.
    LevelPreview::Uninstall();

    // A level of the table whose scene does not exist yet.
    auto saved = eng::Resources::Roots();
    char tmpl[] = "/tmp/roomlock-preview-test-XXXXXX";
    std::filesystem::path root = mkdtemp(tmpl);
    std::filesystem::create_directories(root / "Jsons");
    std::ofstream(root / "Jsons/LevelData.json")
        << R"([{"id": 1, "levelNum": 1, "difficult": 1, "levelScene": "level1", "unlockType": 1, "unlockPrice": 0},
               {"id": 2, "levelNum": 2, "difficult": 1, "levelScene": "no_such_level", "unlockType": 1, "unlockPrice": 0}])";
    eng::Resources::SetRoots({root.string(), ROOMLOCK_ASSET_DIR, ROOMLOCK_GEN_ASSET_DIR});
    eng::Resources::ClearCache();
    // Level 2 has a row in this table, so the command line itself is good, unlike level 99 above.
    // What is missing is its scene in every root, hence NotBuilt and not BadCommandLine.
    args = {"roomlock", "--level", "2", "--screenshot", "x.png"};
    EXPECT_EQ(LevelPreview::Configure(args), LevelPreview::Setup::NotBuilt);
    EXPECT_FALSE(LevelPreview::Active());
    eng::Resources::SetRoots(saved);
    eng::Resources::ClearCache();
    std::filesystem::remove_all(root);
}

}  // namespace
