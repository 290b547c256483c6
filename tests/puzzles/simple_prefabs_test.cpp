// The shipped mechanism prefabs placed in a level: wired up without content errors and
// working when tapped where a player taps them.
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/data/GamePropConst.h"
#include "game/interactive/ArtBoard.h"
#include "game/interactive/Clothes.h"
#include "game/interactive/CoinMachine.h"
#include "game/interactive/Fridge.h"
#include "game/interactive/Gate.h"
#include "game/interactive/GuiZi.h"
#include "game/interactive/MoveObj.h"
#include "game/interactive/RotateCommon.h"
#include "game/interactive/RotateObj.h"
#include "game/level/CameraControl.h"
#include "tests/puzzles/puzzle_env.h"

using namespace simpletest;
using namespace game;

namespace {

// Parts such as drawers and doors answer a tap only once the camera stands close, so the
// close-range tests go through FocusThenTap and leave each object with StepBack before the next
// one.
class SimplePrefabsTest : public SimpleTest {
protected:
    void SetUp() override {
        SimpleTest::SetUp();
        Load("simple_prefabs");
    }
    // The first tap sends the camera in, the 1.1 s wait lets that move end, and the second tap
    // works the part itself. The path must be tappable from both views. A failed ASSERT leaves
    // this helper but not the calling test.
    void FocusThenTap(const std::string& path) {
        ASSERT_TRUE(Tap(path)) << path;
        h->Seconds(1.1f);
        ASSERT_TRUE(Tap(path)) << path;
    }
    // Undoes one focus move and waits as long as the way in took, so the next tap starts from the
    // settled outer view.
    void StepBack() {
        level->GetCameraControl()->PopMoveStack();
        h->Seconds(1.1f);
    }
};

TEST_F(SimplePrefabsTest, EveryPrefabIsWiredWithoutContentErrors) {
    for (const char* name :
         {"Gate", "GuiZi", "Fridge", "Clothes", "CoinMachine", "ArtBoard", "RotateCommon", "Prefabs/Puzzles"})
        EXPECT_EQ(ErrorsContaining(name), 0) << name;
    EXPECT_EQ(Comp<GuiZi>("cabinet")->curChouTis.size(), 6u);
    EXPECT_NE(Comp<Fridge>("fridge")->cameraFocusPos.Get(), nullptr);
    EXPECT_NE(Comp<Clothes>("coat")->cameraFocusPos.Get(), nullptr);
    auto* coins = Comp<CoinMachine>("coinBox");
    EXPECT_EQ(coins->curAllCoin.size(), 3u);
    // The coins exist from the start but stay inactive, as none has been paid in yet.
    for (auto& coin : coins->curAllCoin) {
        ASSERT_TRUE(coin);
        EXPECT_FALSE(coin->IsActiveSelf());
    }
    EXPECT_EQ(coins->gaizi.Get(), Comp<RotateObj>("coinBox/gaizi"));
    EXPECT_FALSE(Comp<ArtBoard>("picture")->IsHavePainting());
}

TEST_F(SimplePrefabsTest, TheDoorOpensUnderItsSceneName) {
    ASSERT_TRUE(Tap("door_a"));
    EXPECT_TRUE(Comp<Gate>("door_a")->isOpen);
    EXPECT_EQ(level->TimesTold("door_a_Open_Gate"), 1);
}

TEST_F(SimplePrefabsTest, TheDialStepsAndTheCardReaderReports) {
    EXPECT_EQ(Comp<RotateCommon>("dial")->totalIndex, 8);
    ASSERT_TRUE(Tap("dial"));
    ASSERT_TRUE(Tap("reader"));
    EXPECT_EQ(Comp<RotateCommon>("dial")->curIndex, 1);
    // Comparing the whole list fixes the order of the reports and shows that neither tap told the
    // level anything more.
    EXPECT_EQ(level->told, (std::vector<std::string>{"dial_Rotate", "reader"}));
}

TEST_F(SimplePrefabsTest, TheCabinetFridgeAndCoatOpenUpAtCloseRange) {
    FocusThenTap("cabinet/drawer_top_right");
    EXPECT_EQ(Comp<GuiZi>("cabinet")->curOutChouIndex, 0);
    EXPECT_EQ(Comp<MoveObj>("cabinet/drawer_top_left")->curMoveStatus, MoveStatus::Target);
    StepBack();
    FocusThenTap("fridge/door_left");
    EXPECT_EQ(Comp<RotateObj>("fridge/door_left")->curRotateStatus, RotateStatus::Target);
    FocusThenTap("fridge/drawer_top");  // already focused: both taps reach the drawer
    // The first tap slides the drawer out and the second slides it back, hence the starting status
    // here rather than Target.
    EXPECT_EQ(Comp<MoveObj>("fridge/drawer_top")->curMoveStatus, MoveStatus::Oringin);
    StepBack();
    FocusThenTap("coat/pocket");
    EXPECT_EQ(level->TimesTold("pocket"), 1);
}

TEST_F(SimplePrefabsTest, TheCoinBoxAndThePictureTakeTheirProps) {
    // One coin for each of the three entries in curAllCoin. The coin is selected anew before each
    // tap, and the lid is looked at only after the third.
    for (int i = 0; i < 3; i++) {
        Hold(GamePropConst::coin_prop);
        ASSERT_TRUE(Tap("coinBox"));
    }
    EXPECT_EQ(Comp<RotateObj>("coinBox/gaizi")->curRotateStatus, RotateStatus::Target);
    Hold(5);
    ASSERT_TRUE(Tap("picture"));
    EXPECT_TRUE(Comp<ArtBoard>("picture")->IsHavePainting());
    EXPECT_EQ(level->TimesTold("picture"), 1);
}

}  // namespace
