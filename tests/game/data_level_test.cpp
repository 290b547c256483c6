// The level table: sorting, playability, video unlocking and the two records per level.
#include <gtest/gtest.h>

#include <limits>

#include "engine/prefs/PlayerPrefs.h"

#include "game/data/LevelDataManager.h"
#include "tests/game/core_test_env.h"

using namespace game;

namespace {

class LevelTableTest : public gametest::GameTest {
protected:
    // The order matters: the base class builds the world, RegisterTables creates the managers, and
    // only then is there an instance to fetch.
    void SetUp() override {
        GameTest::SetUp();
        RegisterTables();
        levels = LevelDataManager::Instance();
    }
    std::shared_ptr<LevelData> Level(int n) { return levels->GetLevelDataByLevelNum(n); }
    // "P" playable, "V" video-unlockable, "-" neither, for levels 1..10.
    std::string States() {
        // Playable is asked first, so 'P' says nothing about the video state; 'V' means not
        // playable but unlockable.
        std::string s;
        for (int n = 1; n <= 10; n++) s += Level(n)->IsCanPlay() ? 'P' : Level(n)->IsCanVideoUnlock() ? 'V' : '-';
        return s;
    }
    LevelDataManager* levels = nullptr;
};

TEST_F(LevelTableTest, TheListIsSortedByLevelNumber) {
    ASSERT_EQ(levels->allLevelDataList.size(), 10u);
    for (int i = 0; i < 10; i++) EXPECT_EQ(levels->allLevelDataList[i]->levelNum, i + 1);
    EXPECT_EQ(Level(3)->id, 103);
    EXPECT_EQ(Level(3)->levelScene, "level3");
    EXPECT_EQ(Level(4)->difficult, 0);  // missing keys keep the default
    // A number outside the table gives null, so Level() may be dereferenced only for 1 to 10 here.
    EXPECT_EQ(Level(11), nullptr);
}

TEST_F(LevelTableTest, OnlyTheFirstLockedLevelCanBeUnlockedByVideo) {
    EXPECT_EQ(States(), "PV--------");
    // The call on level 2 marks level 1 as passed, not level 2. Level 2 becomes playable as its
    // successor, and the video offer moves on to level 3.
    Level(2)->SetLastLevelPass();  // a video unlock of level 2
    EXPECT_TRUE(Level(1)->IsHavePass());
    EXPECT_EQ(States(), "PPV-------");
    // Levels 1 to 3 are now passed, so level 4 is playable without being passed itself and level 5
    // takes the offer.
    Level(2)->SetIsHavePass(true);
    Level(3)->SetIsHavePass(true);
    EXPECT_EQ(States(), "PPPPV-----");
    Level(1)->SetLastLevelPass();  // no level before the first: nothing changes
    EXPECT_EQ(States(), "PPPPV-----");
}

TEST_F(LevelTableTest, APassedLevelIsPlayableOnlyAfterAPassedPredecessorAndNeverVideoUnlockable) {
    // Level 4 is not passed yet, so the pass of level 5 alone opens nothing; it only rules out the
    // video. Passing level 4 then makes it playable.
    Level(5)->SetIsHavePass(true);
    EXPECT_FALSE(Level(5)->IsCanPlay());
    EXPECT_FALSE(Level(5)->IsCanVideoUnlock());
    Level(4)->SetIsHavePass(true);
    EXPECT_TRUE(Level(5)->IsCanPlay());
    Level(1)->SetIsHavePass(true);
    EXPECT_TRUE(Level(1)->IsCanPlay());
    EXPECT_FALSE(Level(1)->IsCanVideoUnlock());
}

TEST_F(LevelTableTest, TheFastestTimeKeepsTheBestAndRewritesAnEqualOne) {
    auto l = Level(1);
    EXPECT_EQ(l->GetMostSpeed(), "--:--:--");
    l->UpdateMostSpeed(80);
    EXPECT_EQ(l->GetMostSpeed(), "01:20:00");
    l->UpdateMostSpeed(90);
    EXPECT_EQ(l->GetMostSpeed(), "01:20:00");
    // The last field counts sixtieths of a second, not hundredths: 75.5 seconds is 1 minute, 15
    // seconds and 30 sixtieths.
    l->UpdateMostSpeed(75.5f);
    EXPECT_EQ(l->GetMostSpeed(), "01:15:30");
    EXPECT_EQ(Level(2)->GetMostSpeed(), "--:--:--");
}

TEST_F(LevelTableTest, AHandEditedFastestTimeIsReadAsNoRecordOrTheLongestShown) {
    // Negative and non-finite values read as no record. 3600 is the first whole second past the
    // 59:59 the fields can show, and 2147483647 rounds up as a float to one more than a 32-bit int
    // holds, so both must be capped before conversion. 46 is the ordinary value for comparison.
    struct Case {
        float stored;
        const char* shown;
    } cases[] = {
        {-5.0f, "--:--:--"},
        {std::numeric_limits<float>::quiet_NaN(), "--:--:--"},
        {std::numeric_limits<float>::infinity(), "--:--:--"},
        {2147483647.0f, "59:59:59"},
        {3600.0f, "59:59:59"},
        {46.0f, "00:46:00"},
    };
    auto l = Level(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // The key is built from the record's id, not from its level number, and writing it
        // directly bypasses the checks of UpdateMostSpeed.
        eng::PlayerPrefs::SetFloat("LEVEL_MOST_SPEED" + std::to_string(l->id), c.stored);
        EXPECT_EQ(l->GetMostSpeed(), c.shown);
    }
    // A broken record does not block the next real one.
    eng::PlayerPrefs::SetFloat("LEVEL_MOST_SPEED" + std::to_string(l->id), -5.0f);
    // A plain comparison would keep -5 as faster than 80, so the stored value has to be judged
    // unusable first.
    l->UpdateMostSpeed(80);
    EXPECT_EQ(l->GetMostSpeed(), "01:20:00");
}

TEST_F(LevelTableTest, TheMemorialRecordOnlyRises) {
    auto l = Level(1);
    // The lower count of 1 comes after 2 and must be ignored, while 3 replaces it.
    l->SetCurMostMemorial(2);
    l->SetCurMostMemorial(1);
    EXPECT_EQ(l->GetCurMostMemorial(), 2);
    l->SetCurMostMemorial(3);
    EXPECT_EQ(l->GetCurMostMemorial(), 3);
}

}  // namespace
