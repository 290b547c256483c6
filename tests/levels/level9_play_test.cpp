// Level 9 played headless through the camera and the UI: from the main menu to the level
// selection with every token, the fire, the slot machine and both chess boards, then the rows
// of the script that a wrong order or a second tap reaches.
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/serialize/SceneManager.h"
#include "game/data/GamePropConst.h"
#include "game/data/LevelData.h"
#include "game/interactive/Gate.h"
#include "game/interactive/RotateObj.h"
#include "game/level/CameraControl.h"
#include "game/levels/LevelControl9.h"
#include "game/hud/GamePanel.h"
#include "engine/ui/Text.h"
#include "game/ui/MainUi.h"
#include "game/ui/UIManager.h"
#include "tests/levels/level9_10_steps.h"

using namespace game;

namespace {

const std::string HEARTH = "walls/wall2/ChamferBox001/GameObject/";
const std::string MACHINE = "walls/wall4/Box012/";
const std::string EXIT = "walls/wall3/SM_Bld_Bunker_Wall_Caution_Door_01/SM_Bld_Bunker_Wall_Caution_Door_Opening_01";

class Level9Test : public leveltest::LateLevelTest {
protected:
    void SetUp() override {
        LateLevelTest::SetUp();
        ROOT = "Level9/levelObjs/room/";
    }
    LevelControl9* L() { return LevelAs<LevelControl9>(); }
};

TEST_F(Level9Test, FromTheMenuEveryTokenOpensTheWayOutAndTheRecordsAreStored) {
    // Levels 1 to 8 passed; the selection scrolls to the ninth card.
    StartGame();
    for (int num = 1; num <= 8; num++) Record(num)->SetIsHavePass(true);
    EnterFromMenuScrolled(9);
    ASSERT_NE(L(), nullptr);
    harness->Frames(2);
    EXPECT_TRUE(Says("DIALOG_901")) << LastDialog();
    DismissDialog();

    // The mantel and the bookcase; the wheel box opens on the dice's pips.
    Face(0);
    Take("walls/wall2/ChamferBox001/matches");
    Take("walls/wall1/bookcase/old_letter");
    Focus("walls/wall1/Roulette");
    Dial("walls/wall1/Roulette/head_Roulette/physPassLock", {3, 5, 2});
    EXPECT_TRUE(L()->isOpenRoulet);
    harness->Seconds(0.9f);
    Take("walls/wall1/Roulette/roulette_wheel");
    Take("walls/wall1/Roulette/rouletCoin");
    Back();

    // The slot machine takes its wheel; the pull spins the reels and pushes the calendar out.
    Face(3);
    Take("Container/silver_ring");
    Focus("walls/wall4/Box012");
    SelectProp(GamePropConst::Roulette);
    Tap(MACHINE + "rouletteCheck");
    EXPECT_TRUE(Shown(MACHINE + "laohu_head_Roulette"));
    Tap(MACHINE + "Joystick");
    EXPECT_TRUE(L()->isHaveJoystick);
    harness->Seconds(5);
    ASSERT_NE(Obj(MACHINE + "rili"), nullptr) << "the calendar is not shown";
    EXPECT_LT(Obj(MACHINE + "rili")->transform()->localPosition().z, -0.3f) << "the calendar is out";
    Take(MACHINE + "lucky_dice");
    Back();

    // The chess boards: the marks of the diagram, then the calendar's date.
    Focus("Container/chessTable");
    Dial("Container/chessTable/firstChess", {2, 7, 5});
    harness->Frames(2);
    EXPECT_TRUE(Says("DIALOG_10023")) << LastDialog();
    DismissDialog();
    EXPECT_EQ(Obj("Container/chessTable/firstChess"), nullptr) << "the first board is gone";
    EXPECT_TRUE(Shown("Container/finalChess"));
    Dial("Container/finalChess/chess_side_Lock", {1, 2, 0, 5});
    EXPECT_TRUE(L()->isOpenSecondCess);
    Take("Container/finalChess/finalChess_coin");
    Back();

    // The card box opens on the reels' numbers; the hoop lies in it.
    Face(2);
    Focus("Container/cardBox");
    Dial("Container/cardBox/physPassLock_puke", {4, 1, 8});
    EXPECT_TRUE(L()->isPukeOpen);
    Take("Container/cardBox/hoop");
    Take("Container/cardBox/rouletCoin_puke");
    Back();

    // The hoop pries the crate; water and the nailed box are inside.
    Face(1);
    SelectProp(GamePropConst::Hoop_prop);
    Tap("Container/gaizi/gaizi/gaiziCollier");
    EXPECT_TRUE(L()->isOpenGaiZi);
    harness->Seconds(1);
    Focus("Container/gaizi/SM_Prop_Crate_01");
    Take("Container/gaizi/SM_Prop_Crate_01/water_bottle");
    Take("Container/gaizi/SM_Prop_Crate_01/wooden_box");
    Back();

    // The fire: light it, burn the box, put it out, rake the ashes.
    Focus(HEARTH);
    SelectProp(GamePropConst::mathces_prop);
    Tap(HEARTH + "wood");
    EXPECT_TRUE(Shown(HEARTH + "fire"));
    SelectProp(GamePropConst::wooden_box);
    Tap(HEARTH + "fire");
    harness->Seconds(2.2f);
    EXPECT_FALSE(Shown(HEARTH + "woodBox"));
    SelectProp(GamePropConst::water_bottle);
    Tap(HEARTH + "fire");
    EXPECT_TRUE(Shown(HEARTH + "burnWood"));
    SelectProp(GamePropConst::Hoop_prop);
    Tap(HEARTH + "burnWood");
    CloseProp();
    Back();

    // Four tokens into the coin machine; its button opens the exit.
    std::vector<int> coins;
    for (int id : Inventory())
        if (id == GamePropConst::coin_prop) coins.push_back(id);
    ASSERT_EQ(coins.size(), 4u);
    Focus("walls/wall3/coinStand");
    for (int i = 0; i < 4; i++) {
        SelectProp(GamePropConst::coin_prop);
        Tap("walls/wall3/coinStand/coinMachine");
    }
    harness->Seconds(1);
    Tap("walls/wall3/coinStand/coinMachine/coinMachineBtn");
    EXPECT_TRUE(L()->isOpenFinalGate);
    harness->Frames(2);
    EXPECT_TRUE(Says("DIALOG_10006"));
    DismissDialog();
    Back();
    harness->Seconds(0.6f);
    Tap(EXIT);
    ASSERT_TRUE(WaitPanel(UIType::CompletePanel, 1));
    EXPECT_TRUE(Passed(9));
    EXPECT_EQ(MemorialRecord(9), 3);
    EXPECT_GT(FastestTime(9), 0);
    EXPECT_TRUE(Record(10)->IsCanPlay());
    EXPECT_EQ(ErrorsContaining("level9"), 0);
    EXPECT_EQ(ErrorsContaining("Level9"), 0);
}

}  // namespace

namespace {

class Level9EdgeTest : public Level9Test {
protected:
    void SetUp() override {
        Level9Test::SetUp();
        Enter(9);
    }
};

TEST_F(Level9EdgeTest, TheFireTakesItsPropsOnlyInOrderAndBlocksInputWhileTheBoxBurns) {
    for (int id : {GamePropConst::mathces_prop, GamePropConst::wooden_box, GamePropConst::water_bottle, GamePropConst::Hoop_prop})
        Give(id);
    Focus(HEARTH.substr(0, HEARTH.size() - 1));
    SelectProp(GamePropConst::mathces_prop);
    Tap(HEARTH + "wood");
    ASSERT_TRUE(Shown(HEARTH + "fire"));

    // Water before the box: nothing, no line, the bottle stays.
    SelectProp(GamePropConst::water_bottle);
    Tap(HEARTH + "fire");
    harness->Frames(2);
    EXPECT_EQ(LastDialog(), "");
    EXPECT_TRUE(Shown(HEARTH + "fire"));
    EXPECT_FALSE(L()->isFireBox);

    // The box goes in: for two seconds no tap does anything, then the box has burnt away.
    SelectProp(GamePropConst::wooden_box);
    Tap(HEARTH + "fire");
    EXPECT_TRUE(L()->isFireBox);
    EXPECT_TRUE(Shown(HEARTH + "woodBox"));
    eng::Vec2 p;
    ASSERT_TRUE(harness->ScreenPointOf(ROOT + HEARTH + "fire", p));
    harness->Seconds(0.5f);
    harness->Tap(p);
    harness->Frames(2);
    EXPECT_EQ(LastDialog(), "") << "the mask takes the tap";
    harness->Seconds(1.6f);
    EXPECT_FALSE(Shown(HEARTH + "woodBox"));
    Tap(HEARTH + "fire");
    harness->Frames(2);
    EXPECT_TRUE(Says("DIALOG_10021")) << "without water the fire is too hot to reach into";
    DismissDialog();

    SelectProp(GamePropConst::water_bottle);
    Tap(HEARTH + "fire");
    EXPECT_FALSE(Shown(HEARTH + "fire"));
    EXPECT_FALSE(Shown(HEARTH + "wood"));
    ASSERT_TRUE(Shown(HEARTH + "burnWood"));
    // The ashes want the hoop; the hoop stays after the rake.
    Tap(HEARTH + "burnWood");
    harness->Frames(2);
    EXPECT_TRUE(Says("DIALOG_10021"));
    DismissDialog();
    SelectProp(GamePropConst::Hoop_prop);
    Tap(HEARTH + "burnWood");
    CloseProp();
    EXPECT_FALSE(Shown(HEARTH + "burnWood"));
    EXPECT_EQ(Inventory(), (std::vector<int>{GamePropConst::Hoop_prop, GamePropConst::coin_prop}));
}

TEST_F(Level9EdgeTest, TheLeverPullsOnceAfterTheWheelAndTheButtonOpensTheExitOnce) {
    Face(3);
    Focus("walls/wall4/Box012");
    Tap(MACHINE + "Joystick");
    harness->Frames(2);
    EXPECT_TRUE(Says("DIALOG_10022")) << "no wheel yet";
    DismissDialog();
    EXPECT_FALSE(L()->isHaveJoystick);
    Give(GamePropConst::Roulette);
    SelectProp(GamePropConst::Roulette);
    Tap(MACHINE + "rouletteCheck");
    Tap(MACHINE + "Joystick");
    EXPECT_TRUE(L()->isHaveJoystick);
    harness->Seconds(5.2f);
    ASSERT_NE(Obj(MACHINE + "rili"), nullptr) << "the calendar is not shown";
    auto* rili = Obj(MACHINE + "rili")->transform();
    const float out = rili->localPosition().z;
    EXPECT_LT(out, -0.3f);
    Tap(MACHINE + "Joystick");
    harness->Seconds(4.5f);
    EXPECT_FLOAT_EQ(rili->localPosition().z, out) << "a second pull does nothing";
    EXPECT_EQ(LastDialog(), "");

    // The button, pressed twice: the exit opens and the line is typed once.
    EXPECT_TRUE(Level()->DoInteractObjLogic("coinMachineBtn"));
    harness->Frames(2);
    EXPECT_TRUE(Says("DIALOG_10006"));
    DismissDialog();
    Level()->DoInteractObjLogic("coinMachineBtn");
    harness->Frames(2);
    EXPECT_EQ(LastDialog(), "");
    harness->Seconds(0.6f);
    ASSERT_TRUE(L()->finalGate);
    ASSERT_TRUE(L() && L()->finalGate) << "level 9 or its final gate is missing";
    EXPECT_TRUE(L()->finalGate->isOpen);
}

TEST_F(Level9EdgeTest, GatedObjectsAnswerOnlyOnceTheirLockIsOpen) {
    struct Case { const char* name; const char* opener; };
    const Case cases[] = {
        {"head_Roulette", "physPassLock_UnLock"}, {"rouletCoin", "physPassLock_UnLock"},
        {"rouletCoin_puke", "physPassLock_puke_UnLock"}, {"finalChess_coin", "chess_side_Lock_UnLock"},
    };
    for (const Case& c : cases) EXPECT_FALSE(Level()->DoInteractObjLogic(c.name)) << c.name;
    for (const Case& c : cases) Level()->DoInteractObjLogic(c.opener);
    for (const Case& c : cases) EXPECT_TRUE(Level()->DoInteractObjLogic(c.name)) << c.name;
    harness->Seconds(1);
    ASSERT_TRUE(L()->finalChessCoin) << "no final chess coin";
    EXPECT_TRUE(L()->finalChessCoin->IsActiveSelf());
    eng::GameObject* head = Obj("walls/wall1/Roulette/head_Roulette");
    ASSERT_NE(head, nullptr) << "the roulette's head is not shown";
    auto* cover = head->GetComponent<RotateObj>();
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->curRotateStatus, RotateStatus::Target);

    // The crate's lid: bare hands cannot, the hoop pries it once, and then the crate opens up.
    Face(1);
    EXPECT_FALSE(Level()->DoInteractObjLogic("SM_Prop_Crate_01"));
    Tap("Container/gaizi/gaizi/gaiziCollier");
    harness->Frames(2);
    EXPECT_TRUE(Says("DIALOG_10025"));
    DismissDialog();
    Give(GamePropConst::Hoop_prop);
    SelectProp(GamePropConst::Hoop_prop);
    Tap("Container/gaizi/gaizi/gaiziCollier");
    EXPECT_TRUE(L()->isOpenGaiZi);
    EXPECT_TRUE(Level()->DoInteractObjLogic("SM_Prop_Crate_01"));
    EXPECT_EQ(Inventory(), std::vector<int>{GamePropConst::Hoop_prop}) << "the hoop is not used up";
}

}  // namespace
