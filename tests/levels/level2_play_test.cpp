// Level 2 played headless by taps: the dark kitchen from its opening dialog to the completion
// panel, and the rows of its script that only matter in the dark.
#include <gtest/gtest.h>

#include "game/data/DialogDataConst.h"
#include "game/data/GamePropConst.h"
#include "game/data/LevelData.h"
#include "game/data/LevelDataManager.h"
#include "game/data/UserDataManager.h"
#include "game/interactive/FuseSwitch.h"
#include "game/interactive/Gate.h"
#include "game/interactive/GasStove.h"
#include "game/levels/LevelControl2.h"
#include "tests/levels/level2_env.h"

using namespace game;

namespace {

// Inventory ids for SelectProp. BRASS_KEY is not picked up anywhere in the tests: it is what the
// inventory holds once the frozen key has been over the fire.
constexpr int FUSE = 5, KNOB = 6, FROZEN_KEY = 9, BRASS_KEY = 10;

class Level2Test : public leveltest::RoomLevelTest {
protected:
    // The opening dialog is cleared here, so that the lines a test checks later come from its own
    // taps.
    void SetUp() override {
        RoomLevelTest::SetUp();
        EnterLevel(2);
        harness->Seconds(0.5f);
        Dismiss();
    }
    LevelControl2* Level() const { return LevelAs<LevelControl2>(); }
    // Takes the fuse, fits it and throws the switch, all from the opening view. It ends at the
    // fuse box, so a test that goes on elsewhere calls Back first. A failed ASSERT leaves only
    // this helper, not the test that called it.
    void LightUp() {
        Take("walls/wall1/fuse_props");
        ASSERT_TRUE(Tap("walls/wall2/fuseBox"));
        SettleCamera();
        SelectProp(FUSE);
        ASSERT_TRUE(Tap("walls/wall2/fuseBox/fuses"));
        ASSERT_TRUE(Tap("walls/wall2/fuseBox/fuseSwitchRoom1"));
    }
};

TEST_F(Level2Test, TheKitchenPlaysFromTheDarkToTheCompletionPanelAndStoresTheRecords) {
    ASSERT_NE(Level(), nullptr);
    EXPECT_FALSE(Level()->IsLightOn()) << "dark at the start";
    // Read before play, so the reward is checked as a gain and not against a fixed total.
    int eyes = UserDataManager::Instance()->CurEyeNum();
    LightUp();
    EXPECT_TRUE(Level()->IsLightOn());
    // The dialog follows the switch by half a second; 0.6 seconds is just past that.
    harness->Seconds(0.6f);
    EXPECT_TRUE(Says(DialogDataConst::open_circuit));
    Dismiss();
    Back();
    // The dresser and the shelves.
    Turn(1);
    ASSERT_TRUE(Tap("walls/wall3/dresser/drawer_top_left"));
    // The drawer needs time to slide out, as Tap fails when the ray meets anything else before the
    // prop.
    harness->Seconds(0.4f);
    Take("walls/wall3/dresser/drawer_top_left/gas_knob_props");
    ASSERT_TRUE(Tap("walls/wall3/dresser/drawer_bottom_right"));
    harness->Seconds(0.4f);
    Take("walls/wall3/dresser/drawer_bottom_right/music_box_props");
    Turn(-1);
    Take("walls/wall1/porcelain_cup_props");
    // The fridge: the ice box, the rotten food, the recipe.
    ASSERT_TRUE(Tap("walls/wall1/fridge"));
    SettleCamera();
    // This needs the light: in the dark the same tap only brings the line about the missing power.
    ASSERT_TRUE(Tap("walls/wall1/fridge/Icebox"));
    harness->Seconds(0.4f);
    Take("walls/wall1/fridge/Icebox/frozen_key_props");
    ASSERT_TRUE(Tap("walls/wall1/fridge/door_left"));
    ASSERT_TRUE(Tap("walls/wall1/fridge/door_right"));
    harness->Seconds(0.6f);
    ASSERT_TRUE(Tap("walls/wall1/fridge/checkFridgeGarbage"));
    harness->Frames(2);
    EXPECT_TRUE(Says(DialogDataConst::fridge_rot)) << Dialog();
    Dismiss();
    Take("walls/wall1/fridge/recipe_card_props");
    Back();
    // The cooker thaws the key.
    ASSERT_TRUE(Tap("walls/wall1/GasCookerRoom1"));
    SettleCamera();
    SelectProp(KNOB);
    // The knob goes in before the gas button is pressed, and the fire has to burn before the
    // frozen key is used on it.
    ASSERT_TRUE(Tap("walls/wall1/GasCookerRoom1/knobSocket"));
    ASSERT_TRUE(Tap("walls/wall1/GasCookerRoom1/gasButton"));
    EXPECT_TRUE(Obj("walls/wall1/GasCookerRoom1")->GetComponent<GasStove>()->isFired);
    SelectProp(FROZEN_KEY);
    ASSERT_TRUE(Tap("walls/wall1/GasCookerRoom1/fireSpot"));
    harness->Seconds(2.2f);
    CloseProp();
    // Fuse, knob and frozen key are used up by now, and the music box, cup and recipe card do not
    // count as inventory, so one key is left.
    EXPECT_EQ(Inventory(), std::vector<int>{BRASS_KEY});
    Back();
    SelectProp(BRASS_KEY);
    // The first tap uses the selected key and opens the gate; the second, after the wait, goes
    // through it and ends the level.
    ASSERT_TRUE(Tap("walls/wall2/door/gateRoom1"));
    harness->Seconds(0.6f);
    EXPECT_TRUE(Obj("walls/wall2/door/gateRoom1")->GetComponent<Gate>()->isOpen);
    ASSERT_TRUE(Tap("walls/wall2/door/gateRoom1"));
    ASSERT_TRUE(WaitPanel(UIType::CompletePanel, 2));

    auto& levels = LevelDataManager::Instance()->allLevelDataList;
    // The list counts from zero: levels[1] is level 2 and levels[2] is level 3, which this win
    // unlocks. The 3 memorials match the music box, the cup and the recipe card.
    EXPECT_TRUE(levels[1]->IsHavePass());
    EXPECT_EQ(levels[1]->GetCurMostMemorial(), 3);
    EXPECT_NE(levels[1]->GetMostSpeed(), "");
    EXPECT_TRUE(levels[2]->IsCanPlay());
    EXPECT_GT(UserDataManager::Instance()->CurEyeNum(), eyes);
    EXPECT_EQ(ErrorsContaining("level2"), 0);
}

// Rows of the script that only the dark decides, as a table of taps.
TEST_F(Level2Test, InTheDarkTheCookerAndTheIceBoxOnlySayThereIsNoPower) {
    struct Case {
        const char* focus;   // a close-up to enter first, or ""
        const char* tap;
    };
    // The cooker is tapped straight from the room, while the ice box is reached through the
    // close-up of the fridge, which opens even in the dark.
    const Case cases[] = {{"", "walls/wall1/GasCookerRoom1"}, {"walls/wall1/fridge", "walls/wall1/fridge/Icebox"}};
    for (const Case& c : cases) {
        if (*c.focus) {
            ASSERT_TRUE(Tap(c.focus));
            SettleCamera();
        }
        ASSERT_TRUE(Tap(c.tap)) << c.tap;
        harness->Frames(2);
        EXPECT_TRUE(Says(DialogDataConst::power_up)) << c.tap << ": " << Dialog();
        Dismiss();
        if (*c.focus) Back();
    }
    EXPECT_FALSE(Level()->GetCameraControl()->CanStepBack()) << "the cooker did not open its close-up";
    EXPECT_FALSE(Obj("walls/wall1/GasCookerRoom1")->GetComponent<GasStove>()->isFired);
    EXPECT_TRUE(Obj("walls/wall1/fridge/Icebox/frozen_key_props")) << "the ice box stayed shut";
}

// The two waits of 0.3 seconds bracket the delay: silence at 0.3, the line at 0.6. After that the
// script is called directly, so its return value shows whether a row accepts the action.
TEST_F(Level2Test, TheFirstThrowLightsTheRoomAtOnceTellsHalfASecondLaterAndASecondThrowDoesNothing) {
    LightUp();
    EXPECT_TRUE(Level()->IsLightOn());
    harness->Seconds(0.3f);
    EXPECT_EQ(Dialog(), "") << "the line comes half a second later";
    harness->Seconds(0.3f);
    EXPECT_TRUE(Says(DialogDataConst::open_circuit));
    Dismiss();
    EXPECT_FALSE(Level()->DoInteractObjLogic("fuseSwitchRoom1")) << "the switch does not turn again";
    harness->Seconds(0.6f);
    EXPECT_EQ(Dialog(), "");
    // The two objects that refuse in the dark now answer true, which ties their rows to the light.
    EXPECT_TRUE(Level()->DoInteractObjLogic("GasCookerRoom1"));
    EXPECT_TRUE(Level()->DoInteractObjLogic("Icebox"));
}

}  // namespace
