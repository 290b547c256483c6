// Manager singletons and the start-up: registration, Instance, the persistent root, reloads.
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/serialize/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/app/GameConfig.h"
#include "game/core/GameOptions.h"
#include "game/data/LanguageManager.h"
#include "game/data/LevelDataManager.h"
#include "game/data/UserDataManager.h"
#include "tests/game/core_test_env.h"

using namespace game;

namespace {

// Adds a count of managers by object name, which shows duplicates that Instance() alone would
// hide.
class SingletonTest : public gametest::GameTest {
protected:
    // Only direct children of the manager root are counted, and without a root the answer is 0.
    int ObjectsNamed(const std::string& name) const {
        int n = 0;
        eng::Transform* root = GameConfig::managerRoot.Get();
        for (int i = 0; root && i < root->childCount(); i++)
            if (root->GetChild(i)->gameObject->name == name) n++;
        return n;
    }
};

TEST_F(SingletonTest, RegisteringTwiceLeavesOneManagerOnOneNamedObject) {
    // The root has to exist before registration, as the manager is placed under it.
    MakeManagerRoot();
    UserDataManager::RegistSingleton();
    UserDataManager* first = UserDataManager::Instance();
    UserDataManager::RegistSingleton();
    // The second registration must neither replace the manager nor add another object beside it.
    EXPECT_EQ(UserDataManager::Instance(), first);
    EXPECT_EQ(ObjectsNamed("(singleton) UserDataManager"), 1);
    EXPECT_EQ(first->transform->parent(), GameConfig::managerRoot.Get());
}

TEST_F(SingletonTest, InstanceIsNullBeforeRegistrationStableAfterAndNullOnceDestroyed) {
    MakeManagerRoot();
    EXPECT_EQ(UserDataManager::Instance(), nullptr);
    UserDataManager::RegistSingleton();
    UserDataManager* m = UserDataManager::Instance();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(UserDataManager::Instance(), m);
    harness->Frames(3);
    EXPECT_EQ(UserDataManager::Instance(), m);

    // Destruction completes with the next frame, so Instance() is checked only after it.
    eng::Destroy(m->gameObject);
    harness->Frame();
    EXPECT_EQ(UserDataManager::Instance(), nullptr);
    // A later registration cannot bring it back for the rest of the run.
    UserDataManager::RegistSingleton();
    EXPECT_EQ(UserDataManager::Instance(), nullptr);
}

TEST_F(SingletonTest, ManagersSurviveASceneChange) {
    ASSERT_TRUE(eng::SceneManager::LoadScene("core_start"));
    harness->Frame();
    // No test code registers this manager; loading core_start is what creates it.
    auto* levels = LevelDataManager::Instance();
    ASSERT_NE(levels, nullptr);
    ASSERT_TRUE(eng::SceneManager::LoadScene("core_other"));
    harness->Frame();
    EXPECT_EQ(LevelDataManager::Instance(), levels);
    // Its ten loaded entries must survive along with the object.
    EXPECT_EQ(levels->allLevelDataList.size(), 10u);
}

TEST_F(SingletonTest, ReloadingTheFirstSceneCreatesNoManagerAgainAndKeepsOneRoot) {
    ASSERT_TRUE(eng::SceneManager::LoadScene("core_start"));
    harness->Frame();
    eng::Transform* root = GameConfig::managerRoot.Get();
    ASSERT_NE(root, nullptr);
    // The count is taken after the first load and compared after the reload, so the test does not
    // depend on the exact number of managers.
    int managers = root->childCount();
    EXPECT_GE(managers, 10);
    auto* language = LanguageManager::Instance();

    ASSERT_TRUE(eng::SceneManager::LoadScene("core_other"));
    harness->Frame();
    ASSERT_TRUE(eng::SceneManager::LoadScene("core_start"));
    // The second load of core_start must leave the first root, its children and the manager
    // pointers as they were.
    harness->Frames(2);
    EXPECT_EQ(GameConfig::managerRoot.Get(), root);
    EXPECT_EQ(root->childCount(), managers);
    EXPECT_EQ(LanguageManager::Instance(), language);
    EXPECT_EQ(ObjectsNamed("(singleton) LanguageManager"), 1);
}

TEST_F(SingletonTest, EntrySwitchesTheLogOffAndSetsSixtyFramesPerSecond) {
    // Starting from another value proves that the 60 below was set by loading the scene.
    eng::Time::SetTargetFrameRate(30);
    ASSERT_TRUE(eng::SceneManager::LoadScene("core_start"));
    // TearDown switches the log on again, so the setting does not reach the tests that follow.
    EXPECT_FALSE(eng::Log::IsEnabled());
    EXPECT_EQ(eng::Time::targetFrameRate(), 60);
}

TEST_F(SingletonTest, AManagerWithoutARootIsKeptAcrossLoadsAndTheFaultLogged) {
    // MakeManagerRoot is left out on purpose: the manager is still created, with an error, and has
    // to outlive the scene change by itself.
    UserDataManager::RegistSingleton();
    EXPECT_EQ(ErrorsContaining("no manager root"), 1);
    ASSERT_TRUE(eng::SceneManager::LoadScene("core_other"));
    harness->Frame();
    EXPECT_NE(UserDataManager::Instance(), nullptr);
}

TEST_F(SingletonTest, AFirstSceneWithoutAManagerObjectGetsOneAndSaysSo) {
    // The component sits on an object with a different name, so the root must be made by the
    // component. It is checked without a frame in between, which means that adding the component
    // is enough.
    eng::GameObject::Create("Entry")->AddComponent<GameConfig>();
    ASSERT_NE(GameConfig::managerRoot.Get(), nullptr);
    EXPECT_EQ(GameConfig::managerRoot->gameObject->name, "Manager");
    EXPECT_EQ(ErrorsContaining("no object named \"Manager\""), 1);
}

// A plain TEST, since parsing needs neither the engine harness nor the fixtures.
TEST(GameOptionsTest, TheLogSwitchIsReadFromTheCommandLine) {
    const char* plain[] = {"roomlock"};
    const char* logged[] = {"roomlock", "--log", "--other"};
    EXPECT_FALSE(GameOptions::FromArgs(1, plain).log);
    GameOptions o = GameOptions::FromArgs(3, logged);
    EXPECT_TRUE(o.log);
    // The program name in front is skipped, and an option not known here is collected and not
    // refused, so the caller can decide about it.
    EXPECT_EQ(o.unknown, (std::vector<std::string>{"--other"}));
}

}  // namespace
