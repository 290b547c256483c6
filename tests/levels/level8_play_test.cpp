// Level 8 played headless by taps: four code boxes, the code machine, the picture's four screws,
// the sliding cubes and the lift; and the script's rows about the screws and the lift.
#include <gtest/gtest.h>

#include "game/data/DialogDataConst.h"
#include "game/data/GamePropConst.h"
#include "game/data/LevelData.h"
#include "game/data/LevelDataManager.h"
#include "game/interactive/PasswordLock.h"
#include "game/interactive/RotateObj.h"
#include "game/levels/LevelControl8.h"
#include "tests/levels/level2_env.h"

using namespace game;

namespace {

constexpr int AGENT = 23, DRILL = GamePropConst::Electric_drill;
const std::string PIC = "walls/wall1/drawFocus/";

class Level8Test : public leveltest::RoomLevelTest {
protected:
    // Each test starts inside level 8 with any opening dialogue dismissed, so later dialogue
    // checks see only what the test itself causes.
    void SetUp() override {
        RoomLevelTest::SetUp();
        EnterLevel(8);
        harness->Seconds(0.5f);
        Dismiss();
    }
    LevelControl8* Level() const { return LevelAs<LevelControl8>(); }
    // Turns each wheel of a code box to its digit (the box is focused first).
    void Code(int box, std::vector<int> digits) {
        std::string b = "walls/wall2/password BOX" + std::to_string(box);
        ASSERT_TRUE(Tap(b));
        SettleCamera();
        // Wheels are named from 1 and get as many taps as their digit, which relies on them
        // starting at 0: for 2, 5, 8, 0 the first gets two taps and the fourth none.
        for (size_t w = 0; w < digits.size(); w++)
            for (int i = 0; i < digits[w]; i++) {
                ASSERT_TRUE(Tap(b + "/wheels/wheel" + std::to_string(w + 1)));
                harness->Seconds(0.35f);
            }
        harness->Seconds(0.7f);
        // Only the first box answers with this line; it is dismissed before stepping back.
        if (box == 0) {
            EXPECT_TRUE(Says(DialogDataConst::nothing_here)) << "half a second after the cabinet opens";
            Dismiss();
        }
        Back();
    }
    void Key(const std::string& k) { ASSERT_TRUE(Tap("walls/wall4/computer/Password machine/keys/key_" + k)) << k; }
};

// Plays the level in the order its props allow: the boxes give the agent, the agent reveals the
// marks, the machine gives the drill, the drill frees the picture, and the cubes behind it open
// the lift. An assertion that fails inside a helper ends only that helper, so the test runs on and
// later steps may fail as a consequence.
TEST_F(Level8Test, TheBoxesTheMachineTheScrewsAndTheCubesOpenTheLift) {
    Code(0, {2, 5, 8, 0});
    Code(1, {1, 4, 7, 3});
    Code(2, {9, 0, 6, 2});
    Code(3, {3, 3, 1, 5});
    harness->Seconds(0.7f);
    Take("walls/wall2/box_props001/fluorescent_agent_props");
    Take("walls/wall2/box_props002/cassette_tape_props");
    Take("walls/wall2/box_props003/birthday_card_props");
    // The agent on the picture shows the screws and the machine's code.
    ASSERT_TRUE(Tap(PIC + "draw/drawObj"));
    // The first tap brings the close-up and the second, with the agent selected, applies it to the
    // same object.
    SettleCamera();
    SelectProp(AGENT);
    ASSERT_TRUE(Tap(PIC + "draw/drawObj"));
    EXPECT_TRUE(Level()->isShowDrawCorner);
    Back();
    Turn(-1);
    Turn(-1);
    ASSERT_TRUE(Tap("walls/wall4/computer/Password machine"));
    SettleCamera();
    ASSERT_TRUE(Level()->GetCameraControl()->CanStepBack()) << "the machine's close-up";
    auto* lock = Obj("walls/wall4/computer/Password machine")->GetComponent<PasswordLock>();
    harness->Seconds(0.5f);
    for (const char* k : {"3", "7", "1"}) Key(k);
    // The digits only fill the display; the code is submitted by the enter key below.
    EXPECT_EQ(lock->DisplayText(), "371");
    Key("enter");
    harness->Seconds(0.7f);
    // The drill lies behind this gate, so it must have reached its turned position before the
    // drill is taken.
    ASSERT_EQ(Level()->machineGate->curRotateStatus, RotateStatus::Target) << Dialog();
    Take("walls/wall4/computer/electric_drill_props");
    Back();
    Take("walls/wall3/fountain_pen_props");
    // Undoes the two turns of -1 made on the way to the machine, so the picture is in view again.
    Turn(1);
    Turn(1);
    ASSERT_TRUE(Tap(PIC + "draw/drawObj"));
    SettleCamera();
    SelectProp(DRILL);
    for (int i = 1; i <= 4; i++) {
        ASSERT_TRUE(Tap(PIC + "draw/corner" + std::to_string(i)));
        // Taking out a screw brings up a line of dialogue, which is cleared before the next tap.
        Dismiss();
    }
    harness->Seconds(1.0f);
    // No Back is called here, because the level itself leaves the close-up once all four screws
    // are out.
    EXPECT_FALSE(Level()->GetCameraControl()->CanStepBack()) << "the fourth screw steps back out of the close-up";
    // The cubes: the long block down, then the red one round to the corner.
    const std::string board = PIC + "MoveCubeLock/";
    ASSERT_TRUE(Tap(board + "cube_b"));
    SettleCamera();
    // Taps the block once to select it, then one arrow per step, with a pause after each so that
    // one move ends before the next begins.
    auto press = [&](const char* block, std::vector<const char*> dirs) {
        ASSERT_TRUE(Tap(board + block));
        for (const char* d : dirs) {
            ASSERT_TRUE(Tap(board + d));
            harness->Seconds(0.4f);
        }
    };
    press("cube_b", {"dir_down"});
    // In all the block goes three cells down and three to the right; it can start only after
    // cube_b has moved.
    press("cube_a", {"dir_down", "dir_right", "dir_right", "dir_right", "dir_down", "dir_down"});
    EXPECT_TRUE(Level()->isOpenDianTi);
    harness->Seconds(1.5f);
    ASSERT_TRUE(Tap("walls/wall1/dianti/endGate"));
    ASSERT_TRUE(WaitPanel(UIType::CompletePanel, 2));
    // Index 7 is level 8 itself and index 8 is level 9, which finishing this one unlocks.
    auto& levels = LevelDataManager::Instance()->allLevelDataList;
    EXPECT_TRUE(levels[7]->IsHavePass());
    EXPECT_EQ(levels[7]->GetCurMostMemorial(), 3);
    EXPECT_TRUE(levels[8]->IsCanPlay());
    EXPECT_EQ(ErrorsContaining("level8"), 0);
}

// Calls the level's object logic directly by name instead of tapping, so the conditions can be
// tried out of their usual order and without the camera.
TEST_F(Level8Test, ScrewsNeedTheMarksAndTheDrillAndEachComesOutOnceAndTheLiftWaitsForTheCubes) {
    LevelControl8* l = Level();
    // Hands over the drill without solving the machine, leaving the missing marks as the only
    // thing that holds the screw.
    l->GetGameProp(DRILL);
    CloseProp();
    SelectProp(DRILL);
    // The call returns true even though the screw stays in, so the result does not tell whether
    // anything came out; the flag does.
    EXPECT_TRUE(l->DoInteractObjLogic("corner1"));
    EXPECT_FALSE(l->isCornner1Zuan) << "no marks, no screw";
    EXPECT_TRUE(l->DoInteractObjLogic("endGate"));
    EXPECT_FALSE(IsOpen(UIType::CompletePanel)) << "the lift is shut";
    // Reveals the marks, after which the very same corner1 call succeeds.
    l->DoInteractObjLogic("drawObj_Blood_Amount");
    l->DoInteractObjLogic("corner1");
    EXPECT_TRUE(l->isCornner1Zuan);
    EXPECT_TRUE(Says(DialogDataConst::remove_screw));
    Dismiss();
    l->DoInteractObjLogic("corner1");
    harness->Frames(2);
    // The earlier line was dismissed first, so an empty dialogue here means the repeat raised
    // nothing new.
    EXPECT_EQ(Dialog(), "") << "the same screw twice says nothing";
    auto* picture = l->drawObj.Get();
    ASSERT_NE(picture, nullptr);
    for (const char* c : {"corner2", "corner3"}) l->DoInteractObjLogic(c);
    // Corner1 was called twice after the marks appeared, so counting calls instead of screws would
    // give four here and turn the picture too early; only three are out.
    EXPECT_EQ(picture->curRotateStatus, RotateStatus::Oringin);
    l->DoInteractObjLogic("corner4");
    EXPECT_EQ(picture->curRotateStatus, RotateStatus::Target) << "the fourth screw turns the picture";
}

}  // namespace
