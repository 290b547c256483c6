// Scene changes through the loading panel: held activation, minimum time, cleared stack and audio.
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/serialize/SceneManager.h"
#include "engine/time/Time.h"
#include "game/audio/AudioManager.h"
#include "game/audio/AudioObject.h"
#include "game/ui/LoadingPanel.h"
#include "game/ui/ScenesManager.h"
#include "game/ui/UIManager.h"
#include "tests/game/ui_test_env.h"

using game::ScenesManager;
using game::UIManager;
using game::UIType;

namespace uitest {

// Asks ScenesManager for scene changes and tells which scene is really there by its root object:
// StartRoot, QuickRoot or OtherRoot. The time in between is played out with harness seconds.
class UiSceneTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        eng::SceneManager::SetDeterministic(true);
        ASSERT_TRUE(eng::SceneManager::LoadScene("start"));
        RegisterManagers();
        scenes = ScenesManager::Instance();
    }
    void TearDown() override {
        eng::SceneManager::SetDeterministic(false);
        UiTest::TearDown();
    }
    // Asks for the scene and sets the panel's minimum time before its first frame.
    game::LoadingPanel* Load(const std::string& name, float minTime) {
        scenes->LoadScene(name);
        // The request puts the loading panel on the stack at once, so its time can be set before a
        // frame has run. If no panel is open the result is null, which callers assert against.
        auto entry = UIManager::Instance()->GetUiByType(UIType::LoadingPanel);
        auto* panel = entry ? entry->As<game::LoadingPanel>() : nullptr;
        if (panel) panel->minLoadTime = minTime;
        return panel;
    }
    ScenesManager* scenes = nullptr;
};

TEST_F(UiSceneTest, AskingForTheCurrentSceneDoesNothing) {
    EXPECT_EQ(scenes->curScene, "start");
    scenes->LoadScene("start");
    EXPECT_FALSE(UIManager::Instance()->Check(UIType::LoadingPanel));
    // Leaves time for a load started by mistake to replace the scene.
    harness->Seconds(1);
    EXPECT_NE(eng::GameObject::Find("StartRoot"), nullptr);
}

TEST_F(UiSceneTest, SwitchWaitsForTheMinimumTimeThenClearsStackAndAudio) {
    auto* audio = game::AudioManager::Instance();
    // The reference turns false once its object is destroyed, so it can be asked after the switch
    // whether the music is gone.
    eng::Ref<game::AudioObject> music(audio->PlayVoice("BGM", game::AudioType::UnVariable));
    ASSERT_NE(Load("ui_quick", 2.0f), nullptr);
    // The record names the new scene from the moment of the request, long before that scene is
    // active.
    EXPECT_EQ(scenes->curScene, "ui_quick");
    EXPECT_TRUE(UIManager::Instance()->Check(UIType::LoadingPanel));
    harness->Seconds(1.9f);  // loaded long ago, but held back
    EXPECT_NE(eng::GameObject::Find("StartRoot"), nullptr);
    EXPECT_EQ(eng::GameObject::Find("QuickRoot"), nullptr);
    EXPECT_TRUE(music);
    // 1.9 and 0.2 seconds make 2.1, just past the minimum of 2.0.
    harness->Seconds(0.2f);
    EXPECT_EQ(eng::GameObject::Find("StartRoot"), nullptr);
    EXPECT_NE(eng::GameObject::Find("QuickRoot"), nullptr);
    EXPECT_EQ(eng::SceneManager::GetActiveSceneName(), "ui_quick");
    EXPECT_EQ(UIManager::Instance()->StackCount(), 0u);
    EXPECT_FALSE(music);
    // The managers came along.
    EXPECT_EQ(ScenesManager::Instance(), scenes);
}

TEST_F(UiSceneTest, SwitchWaitsOnGameTimeWhilePaused) {
    ASSERT_NE(Load("ui_quick", 0.5f), nullptr);
    eng::Time::SetTimeScale(0);
    // Two seconds of frames at scale 0 add nothing to the 0.5 the panel waits for. Once time runs
    // again, 0.6 seconds are enough.
    harness->Seconds(2);
    EXPECT_NE(eng::GameObject::Find("StartRoot"), nullptr);
    eng::Time::SetTimeScale(1);
    harness->Seconds(0.6f);
    EXPECT_NE(eng::GameObject::Find("QuickRoot"), nullptr);
}

TEST_F(UiSceneTest, SecondRequestDuringALoadIsRefused) {
    ASSERT_NE(Load("ui_quick", 0.5f), nullptr);
    // Asked directly and not through Load, which would find the first request's panel and hand
    // that back.
    scenes->LoadScene("ui_other");
    EXPECT_EQ(scenes->curScene, "ui_quick");
    harness->Seconds(1);
    EXPECT_NE(eng::GameObject::Find("QuickRoot"), nullptr);
    EXPECT_EQ(eng::GameObject::Find("OtherRoot"), nullptr);
}

TEST_F(UiSceneTest, UnknownSceneIsReportedAndThePlayerStays) {
    // The request is accepted and opens the panel; the missing scene only shows during the load.
    ASSERT_NE(Load("no_such_scene", 0.5f), nullptr);
    harness->Seconds(1);
    EXPECT_GE(ErrorsContaining("no_such_scene"), 1);
    EXPECT_NE(eng::GameObject::Find("StartRoot"), nullptr);
    EXPECT_FALSE(UIManager::Instance()->Check(UIType::LoadingPanel));
    // Still here, and a later change works.
    EXPECT_EQ(scenes->curScene, "start");
    ASSERT_NE(Load("ui_quick", 0.1f), nullptr);
    harness->Seconds(0.5f);
    EXPECT_NE(eng::GameObject::Find("QuickRoot"), nullptr);
}

}  // namespace uitest
