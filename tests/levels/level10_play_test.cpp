// Level 10 played headless through the camera and the UI: from the main menu through the fridge,
// the code box, the microwave and the hand lock to the closing story and the completion panel.
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "game/audio/AudioManager.h"
#include "game/audio/AudioObject.h"
#include "game/data/GamePropConst.h"
#include "game/data/PlayerPrefsTool.h"
#include "game/interactive/Gate.h"
#include "game/interactive/RotateCommon.h"
#include "game/interactive/RotateObj.h"
#include "game/levels/LevelControl10.h"
#include "tests/levels/level9_10_steps.h"

using namespace game;

namespace {

const std::string FRIDGE = "walls/wall3/SM_Prop_Bookshelf_02/SM_Bld_House_RanchSlider_01/focus";
const std::string MICRO = "walls/wall4/focus";
const std::string HAND = "walls/wall4/ChamferBox001/handFocus/";

class Level10Test : public leveltest::LateLevelTest {
protected:
    void SetUp() override {
        LateLevelTest::SetUp();
        ROOT = "Level10/levelObjs/room/";
    }
    LevelControl10* L() { return LevelAs<LevelControl10>(); }
    bool Music() {
        AudioObject* a = AudioManager::Instance() ? AudioManager::Instance()->GetAudioByRootName(AudioManager::BGM_IN) : nullptr;
        return a && a->IsPlaying();
    }
    void Press(const std::string& lock, std::initializer_list<const char*> keys) {
        for (const char* k : keys) {
            Tap(lock + "/key_" + k);
            harness->Seconds(0.25f);
        }
    }
    void TurnKnob(int steps) {
        for (int i = 0; i < steps; i++) {
            Tap(MICRO + "/controller");
            harness->Seconds(0.2f);
            if (!IsOpen(UIType::PropMessagePanel)) DismissDialog();  // the mould on the flame: "nothing happened"
        }
    }
    // Everything up to the open hand in the lock; the exit opens as the camera steps back.
    void SolveToTheExit() {
        Face(0);
        Take("Container/red_scarf");
        Take("walls/wall2/corkboard/sister_drawing");
        Face(1);
        Take("walls/wall3/SM_Prop_Bookshelf_02/SM_Bld_House_RanchSlider_01/phoenix_feather");
        // The fridge: the star's arrows, then the moon's.
        Focus(FRIDGE);
        Press(FRIDGE + "/fridgeGate1/arrowLock1", {"up", "right", "right", "down"});
        harness->Seconds(1);
        Take(FRIDGE + "/microwave_knob");
        Take(FRIDGE + "/batter");
        Press(FRIDGE + "/fridgeGate2/arrowLock2", {"left", "up", "left", "down"});
        harness->Seconds(1);
        Take(FRIDGE + "/cheese");
        Tap(FRIDGE + "/hold_lianzi");
        Back();
        // The code box by the exit: the recipe's number.
        Face(0);
        Focus("walls/wall1/gateLockFocus");
        Tap("walls/wall1/gateLockFocus/passWordLock/passWordLock");
        harness->Seconds(0.8f);
        Dial("walls/wall1/gateLockFocus/physLock", {1, 8, 0});
        CloseProp();
        Back();
        Combine(GamePropConst::Mould_prop, 57);
        // The microwave: knob, the filled mould on the snowflake, the cake on the box.
        Face(3);
        Focus(MICRO);
        SelectProp(GamePropConst::weibo_controller);
        Tap(MICRO + "/weiboBox");
        SelectProp(GamePropConst::Mould_with_baking_water);
        Tap(MICRO + "/weibolu");
        EXPECT_NE(L()->curWeiBoProp, nullptr) << "the filled mould is in";
        EXPECT_TRUE(L()->weiboController->gameObject->IsActiveSelf());
        TurnKnob(5);
        EXPECT_EQ(L()->weiboController->curIndex, 5);
        CloseProp();
        EXPECT_EQ(L()->curWeiBoProp, nullptr);
        SelectProp(GamePropConst::Cake_pieces);
        Tap(MICRO + "/weiboBox");
        harness->Seconds(1);
        Take(MICRO + "/red_key");
        Take(MICRO + "/pizza_base");
        Back();
        // The red key frees the clenched hand and the hand lock's cover.
        Face(1);
        Focus(FRIDGE);
        SelectProp(GamePropConst::RED_KEY);
        Tap(FRIDGE + "/hold_lianzi");
        Take(FRIDGE + "/hand_hold");
        Back();
        Face(3);
        SelectProp(GamePropConst::RED_KEY);
        Tap(HAND + "openLianZi");
        harness->Seconds(1);
        // The hand on the flame opens.
        Focus(MICRO);
        SelectProp(GamePropConst::hold_hand);
        Tap(MICRO + "/weibolu");
        harness->Frames(2);
        EXPECT_TRUE(Says("DIALOG_10007")) << "the clenched hand on the snowflake";
        DismissDialog();
        TurnKnob(2);
        CloseProp();
        Back();
        Focus(HAND + "openHand_focus");
        SelectProp(GamePropConst::open_hand);
        Tap(HAND + "openHand_focus/handLock");
        harness->Frames(2);
        EXPECT_TRUE(Says("DIALOG_10006"));
        DismissDialog();
        EXPECT_FALSE(L()->endGate->isOpen) << "the exit waits for the step back";
        Back();
        harness->Seconds(0.7f);
        EXPECT_TRUE(L()->endGate->isOpen);
        Face(0);
    }
};

TEST_F(Level10Test, FromTheMenuTheFirstWalkOutShowsTheClosingStoryThenTheLevelCounts) {
    StartGame();
    for (int num = 1; num <= 9; num++) Record(num)->SetIsHavePass(true);
    EnterFromMenuScrolled(10);
    ASSERT_NE(L(), nullptr);
    harness->Frames(2);
    EXPECT_TRUE(Says("DIALOG_1001")) << LastDialog();
    DismissDialog();
    SolveToTheExit();
    EXPECT_TRUE(Music());
    Tap("walls/wall1/endGate");
    ASSERT_TRUE(WaitPanel(UIType::StartBgPanel, 1));
    EXPECT_FALSE(Music()) << "the music stops for the story";
    EXPECT_FALSE(IsOpen(UIType::CompletePanel));
    EXPECT_FALSE(PlayerPrefsTool::GetBool("IS_HAVE_SEE_END", false));
    PassStory();
    ASSERT_TRUE(WaitPanel(UIType::CompletePanel, 2));
    EXPECT_TRUE(PlayerPrefsTool::GetBool("IS_HAVE_SEE_END", false));
    EXPECT_TRUE(Passed(10));
    EXPECT_EQ(MemorialRecord(10), 3);
    EXPECT_GT(FastestTime(10), 0);
    EXPECT_EQ(ErrorsContaining("level10"), 0);
    EXPECT_EQ(ErrorsContaining("Level10"), 0);
}

}  // namespace

namespace {

class Level10EdgeTest : public Level10Test {
protected:
    void SetUp() override {
        Level10Test::SetUp();
        Enter(10);
        Face(3);
    }
    // The microwave's close-up with its knob fitted.
    void FitKnob() {
        Give(GamePropConst::weibo_controller);
        Focus(MICRO);
        SelectProp(GamePropConst::weibo_controller);
        Tap(MICRO + "/weiboBox");
        ASSERT_TRUE(L()->weiboController->gameObject->IsActiveSelf());
    }
};

TEST_F(Level10EdgeTest, TheMicrowaveKeepsAWrongItemUntilTheKnobReachesItsSettingAndTakesOneItemAtATime) {
    FitKnob();
    TurnKnob(5);
    // The clenched hand on the snowflake: nothing, it stays inside.
    Give(GamePropConst::hold_hand);
    Give(GamePropConst::pissa_prop);
    SelectProp(GamePropConst::hold_hand);
    Tap(MICRO + "/weibolu");
    harness->Frames(2);
    EXPECT_TRUE(Says("DIALOG_10007"));
    DismissDialog();
    ASSERT_NE(L()->curWeiBoProp, nullptr);
    EXPECT_EQ(L()->curWeiBoProp->id, GamePropConst::hold_hand);
    // A second item while one is inside: refused, and it stays in the inventory.
    SelectProp(GamePropConst::pissa_prop);
    Tap(MICRO + "/weibolu");
    harness->Frames(2);
    EXPECT_TRUE(Says("DIALOG_10005"));
    DismissDialog();
    EXPECT_EQ(Inventory(), std::vector<int>{GamePropConst::pissa_prop});
    // On to the flame (5 → 0 → 1): the open hand, and the microwave is empty.
    SelectProp(GamePropConst::pissa_prop);  // let go of the pizza first
    TurnKnob(2);
    CloseProp();
    EXPECT_EQ(L()->curWeiBoProp, nullptr);
    EXPECT_EQ(Inventory(), (std::vector<int>{GamePropConst::pissa_prop, GamePropConst::open_hand}));
    // The pizza on the flame heats at once.
    SelectProp(GamePropConst::pissa_prop);
    Tap(MICRO + "/weibolu");
    EXPECT_TRUE(L()->hotPizza->IsActiveSelf());
    EXPECT_EQ(L()->curWeiBoProp, nullptr);
}

TEST_F(Level10EdgeTest, TheRedKeyClearsBothBlockersAndTheHandLockOpensOnlyOnceItsCoverIsStill) {
    Give(GamePropConst::RED_KEY);
    // The hand lock's close-up is refused behind the blocker and while the cover turns.
    EXPECT_FALSE(Level()->DoInteractObjLogic("openHand_focus"));
    SelectProp(GamePropConst::RED_KEY);
    Tap(HAND + "openLianZi");
    EXPECT_FALSE(L()->openLianZi->IsActiveSelf());
    EXPECT_TRUE(L()->openHand->IsMoving());
    EXPECT_FALSE(Level()->DoInteractObjLogic("openHand_focus")) << "the cover is still turning";
    harness->Seconds(1);
    EXPECT_TRUE(Level()->DoInteractObjLogic("openHand_focus"));
    EXPECT_EQ(Inventory(), std::vector<int>{GamePropConst::RED_KEY}) << "the key is not used up";
    // The same key frees the clenched hand in the fridge.
    EXPECT_FALSE(Level()->DoInteractObjLogic("hand_hold"));
    harness->Frames(2);
    EXPECT_TRUE(Says("DIALOG_10004"));
    DismissDialog();
    Level()->DoInteractObjLogic("hold_lianzi");
    EXPECT_FALSE(L()->holdLianZi->IsActiveSelf());
    EXPECT_TRUE(Level()->DoInteractObjLogic("hand_hold"));
    EXPECT_EQ(Inventory(), std::vector<int>{GamePropConst::RED_KEY});
}

TEST_F(Level10EdgeTest, OnceTheEndingWasSeenTheWayOutFinishesAtOnce) {
    PlayerPrefsTool::SetBool("IS_HAVE_SEE_END", true);
    L()->endGate->SetOpenDirect();
    Face(0);
    Tap("walls/wall1/endGate");
    EXPECT_FALSE(IsOpen(UIType::StartBgPanel));
    EXPECT_TRUE(WaitPanel(UIType::CompletePanel, 1));
}

}  // namespace
