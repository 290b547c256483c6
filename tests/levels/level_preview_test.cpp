// The level preview (--level N --view K --facing F): the level opens from the first scene with
// nothing over its HUD, at the asked view and facing; bad or unbuilt levels are refused.
#include <gtest/gtest.h>

#include "engine/scene/Transform.h"
#include "game/app/LevelPreview.h"
#include "game/hud/GamePanel.h"
#include "game/level/CameraControl.h"
#include "game/level/LevelBaseControl.h"
#include "game/story/DialogPanel.h"
#include "game/ui/UIManager.h"
#include "tests/levels/level_env.h"

using namespace game;

namespace {

class LevelPreviewTest : public leveltest::LevelTest {
protected:
    void TearDown() override {
        LevelPreview::Uninstall();
        LevelTest::TearDown();
    }
};

TEST_F(LevelPreviewTest, OpensTheLevelAtTheAskedViewAndFacingWithNothingOverTheHud) {
    for (int facing : {1, 3}) {
        SCOPED_TRACE(facing);
        StartGame();
        LevelPreview::Install({.levelNum = 1, .view = 0, .facing = facing});
        ASSERT_TRUE(harness->RunUntil([] { return LevelPreview::Settled() || LevelPreview::Failed(); }, 20));
        ASSERT_TRUE(LevelPreview::Settled());
        LevelBaseControl* level = Level();
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->GetCurLevelObj(), level->AllLevelObjs()[0].Get());
        CameraControl* cam = level->GetCameraControl();
        ASSERT_NE(cam, nullptr);
        EXPECT_EQ(cam->curRoateY, facing * 90.0f);
        EXPECT_NEAR(cam->transform->eulerAngles().y, facing * 90.0f, 0.01f);
        auto top = UIManager::Instance()->PeekUi();
        ASSERT_NE(top, nullptr);
        EXPECT_EQ(top->type, UIType::GamePanel) << "the story and the guide are skipped";
        EXPECT_EQ(LastDialog(), "") << "the opening dialog is skipped";
        EXPECT_EQ(Errors(), std::vector<std::string>{});
        TearDown();
        SetUp();
    }
}

TEST_F(LevelPreviewTest, AViewTheLevelDoesNotHaveFailsWithTheRangeItHas) {
    StartGame();
    LevelPreview::Install({.levelNum = 1, .view = 4});
    ASSERT_TRUE(harness->RunUntil([] { return LevelPreview::Settled() || LevelPreview::Failed(); }, 20));
    EXPECT_TRUE(LevelPreview::Failed());
    EXPECT_EQ(ErrorsContaining("level 1 has views 0 to 0"), 1);
    EXPECT_EQ(LevelPreview::Finish(0), 1);
}

TEST(LevelPreviewOptions, BadValuesAndUnbuiltLevelsAreRefusedBeforeAnythingRuns) {
    struct Case {
        std::vector<std::string> args;
        LevelPreview::Setup want;
    };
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
        auto args = c.args;
        EXPECT_EQ(LevelPreview::Configure(args), c.want) << testing::PrintToString(c.args);
        EXPECT_FALSE(LevelPreview::Active());
    }
}

}  // namespace
