// The analytics bridge as the shipped game places it: in the first scene, under the manager
// root, with AndroidNativeUtils beside it. The version is reported once a run, however often
// the first scene comes back (it does after every level).
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/serialize/SceneManager.h"
#include "game/native/AndroidNativeUtils.h"
#include "game/native/TalkingDataManager.h"
#include "tests/game/core_test_env.h"

namespace {

class StartSceneAnalyticsTest : public gametest::GameTest {
protected:
    void LoadStart() {
        ASSERT_TRUE(eng::SceneManager::LoadScene("start"));
        eng::Log::SetEnabled(true);  // the entry switches it off; the report is read from it
        harness->Frames(3);
    }
};

TEST_F(StartSceneAnalyticsTest, TheFirstSceneReportsTheVersionOnceAndKeepsItsBridgesAcrossItsReloads) {
    UseRoots({ROOMLOCK_ASSET_DIR, ROOMLOCK_GEN_ASSET_DIR});
    LoadStart();
    game::TalkingDataManager* tk = game::TalkingDataManager::Instance.Get();
    game::AndroidNativeUtils* utils = game::AndroidNativeUtils::Instance.Get();
    ASSERT_NE(tk, nullptr) << "no analytics in the first scene";
    ASSERT_NE(utils, nullptr) << "no AndroidNativeUtils in the first scene";
    EXPECT_EQ(LinesContaining("SetGameServer(\"" ROOMLOCK_VERSION "\")"), 1);

    // Back from a level: the scene loads again, with fresh copies of both.
    LoadStart();
    LoadStart();
    EXPECT_EQ(game::TalkingDataManager::Instance.Get(), tk);
    EXPECT_EQ(game::AndroidNativeUtils::Instance.Get(), utils);
    EXPECT_EQ(LinesContaining("SetGameServer"), 1);
    // The bridges still answer after the scenes they came with are gone.
    tk->TkEvent(game::TalkingDataManager::TK_PLAY_GAME, "1");
    EXPECT_EQ(LinesContaining("analytics (not sent): TkEvent(\"TK_PLAY_GAME\", \"1\")"), 1);
}

}  // namespace
