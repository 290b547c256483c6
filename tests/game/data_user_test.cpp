// Stored state: typed preference access, the eye balance and the player's name.
#include <gtest/gtest.h>

#include <climits>

#include "engine/prefs/PlayerPrefs.h"
#include "game/core/EventDispatcher.h"
#include "game/data/HintData.h"
#include "game/data/HintDataManager.h"
#include "game/data/LanguageManager.h"
#include "game/data/LevelData.h"
#include "game/data/LevelDataManager.h"
#include "game/data/PlayerPrefsTool.h"
#include "game/data/UserDataManager.h"
#include "tests/game/core_test_env.h"

using namespace game;

namespace {

// Counts announcements only. The event's argument is ignored, because the tests read the balance
// from the manager itself.
struct EyeCounter {
    int events = 0;
    void OnRefresh(const std::any&) { events++; }
};

// Listens for balance events from SetUp on, so every write a test makes is counted. The dispatcher
// is handed the address of counter, which therefore has to stay in place while events can be
// raised.
class UserDataTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Only the manager root is made here, before the user manager is registered; a test that
        // needs the tables registers them itself.
        MakeManagerRoot();
        UserDataManager::RegistSingleton();
        user = UserDataManager::Instance();
        EventDispatcher::Instance()->AddEventListener(
            EventNameList::RefreshEyeNum, EventDispatcher::EventHandler::Bind(&counter, &EyeCounter::OnRefresh));
    }
    UserDataManager* user = nullptr;
    EyeCounter counter;
};

TEST_F(UserDataTest, AFreshInstallationReadsTheDefaultsOfEveryKey) {
    RegisterTables();
    EXPECT_EQ(user->CurEyeNum(), 0);
    EXPECT_EQ(user->UserName(), "???");
    EXPECT_EQ(LanguageManager::Instance()->curLanugageType(), LanguageType::CHINESE);
    // Goes through all records, so a default that is wrong for a single level or hint is caught as
    // well.
    for (const auto& level : LevelDataManager::Instance()->allLevelDataList) {
        EXPECT_FALSE(level->IsHavePass()) << level->id;
        EXPECT_EQ(level->GetMostSpeed(), "--:--:--");
        EXPECT_EQ(level->GetCurMostMemorial(), 0);
    }
    for (const auto& hint : HintDataManager::Instance()->allHintDataList) EXPECT_FALSE(hint->IsUnlocked());
    for (const char* key : {"IS_CLOSE_SOUND", "IS_CLOSE_MUSIC", "IS_CLOSE_VIBRATE", "HAVE_OPEN_STORY_BG", "IS_HAVE_SEE_END"})
        EXPECT_FALSE(PlayerPrefsTool::GetBool(key, false)) << key;
}

TEST_F(UserDataTest, EveryWriteOfTheBalanceRaisesOneEvent) {
    user->AddEyeNum(30);
    EXPECT_EQ(counter.events, 1);
    user->AddEyeNum(12);
    EXPECT_EQ(counter.events, 2);
    EXPECT_EQ(user->CurEyeNum(), 42);
    user->SetCurEyeNum(42);  // unchanged, still announced
    EXPECT_EQ(counter.events, 3);
    // The fallback -1 would show up if the balance had not reached the store under this key.
    EXPECT_EQ(eng::PlayerPrefs::GetInt("USER_EYE_NUM", -1), 42);
}

TEST_F(UserDataTest, ConsumingNeedsTheWholeAmount) {
    user->SetCurEyeNum(50);
    // Setting the balance to 50 has already raised an event, so the count starts over before
    // consuming.
    counter.events = 0;
    // One more than the balance is refused outright: no partial deduction, no write and so no
    // event.
    EXPECT_FALSE(user->ConsumeEyeNum(51));
    EXPECT_EQ(user->CurEyeNum(), 50);
    EXPECT_EQ(counter.events, 0);
    EXPECT_TRUE(user->ConsumeEyeNum(50));
    EXPECT_EQ(user->CurEyeNum(), 0);
    EXPECT_EQ(counter.events, 1);
    // Consuming nothing succeeds even with an empty balance.
    EXPECT_TRUE(user->ConsumeEyeNum(0));
}

TEST_F(UserDataTest, TheBalanceSaturatesInsteadOfWrappingNegative) {
    // Adding 100 here would pass INT_MAX by 95, and signed overflow is undefined in C++, so the
    // sum has to be limited before it is formed.
    user->SetCurEyeNum(INT_MAX - 5);
    user->AddEyeNum(100);
    EXPECT_EQ(user->CurEyeNum(), INT_MAX);
}

TEST_F(UserDataTest, TheNameIsStored) {
    user->SetUserName("Mira");
    EXPECT_EQ(user->UserName(), "Mira");
    EXPECT_EQ(eng::PlayerPrefs::GetString("USER_NAME", ""), "Mira");
}

TEST_F(UserDataTest, BooleansAreOneAndZeroAndOnlyOneReadsTrue) {
    PlayerPrefsTool::SetBool("FLAG", true);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("FLAG", -1), 1);
    PlayerPrefsTool::SetBool("FLAG", false);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("FLAG", -1), 0);
    // A stored 2 reads as false although the default is true: the default applies only when the
    // key is absent, and any stored value but 1 counts as false.
    eng::PlayerPrefs::SetInt("FLAG", 2);
    EXPECT_FALSE(PlayerPrefsTool::GetBool("FLAG", true));
    EXPECT_TRUE(PlayerPrefsTool::GetBool("ABSENT", true));
}

TEST_F(UserDataTest, KeysOfDifferentRecordsNeverCollide) {
    // Records made on the spot suffice, since progress lives in the preference store under a
    // prefix plus the id. Ids 1 and 11 are chosen because one key is the beginning of the other:
    // IS_LEVEL_PASS1 must not answer for IS_LEVEL_PASS11.
    LevelData one, eleven;
    one.id = 1;
    eleven.id = 11;
    one.SetIsHavePass(true);
    EXPECT_TRUE(eng::PlayerPrefs::HasKey("IS_LEVEL_PASS1"));
    EXPECT_FALSE(eleven.IsHavePass());
    eleven.UpdateMostSpeed(40);
    EXPECT_EQ(one.GetMostSpeed(), "--:--:--");
    EXPECT_EQ(eng::PlayerPrefs::GetFloat("LEVEL_MOST_SPEED11", 0), 40);

    // The same check for hints, where the two ids share their last digit instead of their first.
    HintData five, fifteen;
    five.id = 5;
    fifteen.id = 15;
    five.SetUnlocked(true);
    EXPECT_TRUE(five.IsUnlocked());
    EXPECT_FALSE(fifteen.IsUnlocked());
    EXPECT_TRUE(eng::PlayerPrefs::HasKey("IS_HINT_UNLOCKED5"));
}

}  // namespace
