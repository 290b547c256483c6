// Level 3 played headless by taps: the stopped clock set to four frees the sofa, the key behind
// it opens the door; and the clock's rows of the script.
#include <gtest/gtest.h>

#include "game/data/DialogDataConst.h"
#include "game/data/LevelData.h"
#include "game/data/LevelDataManager.h"
#include "game/interactive/Gate.h"
#include "game/interactive/MoveObj.h"
#include "game/levels/LevelControl3.h"
#include "tests/levels/level2_env.h"

using namespace game;

namespace {

constexpr int HOUR_HAND = 11, SILVER_KEY = 12;
// Ends in a slash so that the names of parts can be appended; FitHand cuts the slash off to tap
// the clock itself.
const std::string CLOCK = "walls/wall1/clockFocus/clock/";

class Level3Test : public leveltest::RoomLevelTest {
protected:
    void SetUp() override {
        RoomLevelTest::SetUp();
        EnterLevel(3);
        harness->Seconds(0.5f);
        Dismiss();
    }
    LevelControl3* Level() const { return LevelAs<LevelControl3>(); }
    // Starts from the opening view, fetches the hand from the dresser one turn away and ends in
    // the close-up of the clock, where Hours and the button can be tapped.
    void FitHand() {
        Turn(1);
        ASSERT_TRUE(Tap("walls/wall3/dresser/drawer_top_right"));
        harness->Seconds(0.4f);
        Take("walls/wall3/dresser/drawer_top_right/hour_hand_props");
        Turn(-1);
        ASSERT_TRUE(Tap("walls/wall1/clockFocus"));
        SettleCamera();
        SelectProp(HOUR_HAND);
        ASSERT_TRUE(Tap(CLOCK.substr(0, CLOCK.size() - 1)));
    }
    // Each tap moves the hand on by one hour from where it stands, so n is a step and not the hour
    // to reach.
    void Hours(int n) {
        for (int i = 0; i < n; i++) ASSERT_TRUE(Tap(CLOCK + "hourPoint"));
    }
};

TEST_F(Level3Test, TheClockAtFourFreesTheSofaAndTheKeyBehindItOpensTheWayOut) {
    FitHand();
    Hours(4);
    ASSERT_TRUE(Tap(CLOCK + "button"));
    harness->Frames(2);
    // The button only frees the sofa. It still takes a tap on the sofa, and time for it to slide,
    // before the key behind it can be hit.
    EXPECT_TRUE(Level()->isSofaOnRoom1);
    EXPECT_TRUE(Says(DialogDataConst::sofa_move)) << Dialog();
    Dismiss();
    Back();
    ASSERT_TRUE(Tap("walls/wall2/sofa"));
    harness->Seconds(1.2f);
    Take("walls/wall2/silver_key_props");
    Take("walls/wall1/concert_ticket_props");
    Take("paper_crane_props");
    Turn(1);
    ASSERT_TRUE(Tap("walls/wall3/dresser/drawer_top_left"));
    harness->Seconds(0.4f);
    Take("walls/wall3/dresser/drawer_top_left/glass_marble_props");
    Turn(1);
    SelectProp(SILVER_KEY);
    // One tap with the key selected opens the door, the next one walks through.
    ASSERT_TRUE(Tap("walls/wall4/door/door_02_props"));
    harness->Seconds(0.6f);
    ASSERT_TRUE(Tap("walls/wall4/door/door_02_props"));
    ASSERT_TRUE(WaitPanel(UIType::CompletePanel, 2));
    auto& levels = LevelDataManager::Instance()->allLevelDataList;
    // Index 2 is level 3 and index 3 the level it unlocks. The 3 memorials match the ticket, the
    // paper crane and the marble.
    EXPECT_TRUE(levels[2]->IsHavePass());
    EXPECT_EQ(levels[2]->GetCurMostMemorial(), 3);
    EXPECT_NE(levels[2]->GetMostSpeed(), "");
    EXPECT_TRUE(levels[3]->IsCanPlay());
    EXPECT_EQ(ErrorsContaining("level3"), 0);
}

TEST_F(Level3Test, TheSofaStaysUntilTheClockIsSetAndSettingItTwiceSaysSoOnce) {
    auto* sofa = Obj("walls/wall2/sofa")->GetComponent<MoveObj>();
    ASSERT_TRUE(Tap("walls/wall2/sofa"));
    EXPECT_EQ(sofa->curMoveStatus, MoveStatus::Oringin) << "the sofa does not move before the clock is set";
    FitHand();
    Hours(5);
    ASSERT_TRUE(Tap(CLOCK + "button"));
    harness->Frames(2);
    EXPECT_TRUE(Says(DialogDataConst::nothing_happened)) << "five o'clock is wrong";
    EXPECT_FALSE(Level()->isSofaOnRoom1);
    Dismiss();
    // The hand stands at five, and going on by 11 gives 16, which is four on a dial of twelve
    // hours.
    Hours(11);
    ASSERT_TRUE(Tap(CLOCK + "button"));
    harness->Frames(2);
    EXPECT_TRUE(Says(DialogDataConst::sofa_move));
    Dismiss();
    // The clock reports again only through the script's own row: it says nothing twice.
    EXPECT_TRUE(Level()->DoInteractObjLogic("hourPoint"));
    harness->Frames(2);
    EXPECT_EQ(Dialog(), "");
    EXPECT_TRUE(Level()->DoInteractObjLogic("sofa"));
}

}  // namespace
