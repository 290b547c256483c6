// Level 6 played headless through the camera and the UI: the washroom and the room behind the
// dark door from the selection to the completion panel, the doorways' camera moves, the panel's
// two places and the faucet.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/serialize/SceneManager.h"
#include "engine/ui/Text.h"
#include "game/data/GamePropConst.h"
#include "game/data/GamePropData.h"
#include "game/data/LevelData.h"
#include "game/hud/GamePanel.h"
#include "game/interactive/Gate.h"
#include "game/interactive/MoveObj.h"
#include "game/interactive/RotateObj.h"
#include "game/interactive/TouYingObj.h"
#include "game/level/CameraControl.h"
#include "game/level/LevelManager.h"
#include "game/level/LevelObjBase.h"
#include "game/levels/LevelControl6.h"
#include "game/ui/MainUi.h"
#include "game/ui/SelectLevelPanel.h"
#include "game/ui/SelectLevelUi.h"
#include "game/ui/UIManager.h"
#include "tests/levels/level_env.h"

using namespace game;

namespace {

// All three prefixes end in a slash; where the generator itself is meant, as in Focus, the slash
// has to be cut off.
const std::string R1 = "Level6/levelObjs/room1/";
const std::string R2 = "Level6/levelObjs/room2/";
const std::string GEN = R1 + "walls/wall4/SM_Prop_Generator_01/";

class Level6Test : public leveltest::LevelTest {
protected:
    LevelControl6* L6() const { return LevelAs<LevelControl6>(); }
    void Give(int id) {
        Level()->GetGameProp(id);
        CloseProp();
    }
    LevelObjBase* View() const { return Level()->GetCurLevelObj(); }
    // Index 0 is the first room and 1 the second. The index is not checked, so it must lie within
    // the level's list. Views are compared as pointers, so equality means the very same room
    // object.
    LevelObjBase* ViewAt(int k) const { return Level()->AllLevelObjs()[k].Get(); }
    // Where the camera starts its slide after a change of room: left of its rest for
    // LeftToRight, right of it for RightToLeft.
    float CameraSlideX() const { return eng::Camera::main()->transform->localPosition().x; }

    // The sculpture on the stand, turned by two drags until its shadow fills the outline.
    void AlignProjection() {
        Focus(R1 + "Container/SM_Prop_Pillar_01");
        SelectProp(GamePropConst::Strange_sculpture);
        ASSERT_TRUE(TapObj(R1 + "Container/SM_Prop_Pillar_01/touyingtai"));
        harness->Frames(2);
        // The first drag moves only in x, by 110, and the second only in y, by -70, so the two
        // turns do not mix. The pause lets the first one come to rest; changing a distance or a
        // starting point can leave the shadow off the outline.
        harness->Drag(eng::Vec2(500, 300), eng::Vec2(610, 300), 20);
        harness->Seconds(0.3f);
        harness->Drag(eng::Vec2(640, 420), eng::Vec2(640, 350), 20);
        harness->Seconds(1.2f);
        Back();
    }

    void PlaySolution() {
        DismissDialog();
        // The turns add up over the whole route. In room 1 it looks at 2, 0, 1 and 0 turns from
        // the start, then turns twice more in room 2. A change of room keeps the yaw, so the
        // generator is already in view on the return.
        Turn(1);
        Turn(1);
        Focus(R1 + "Container/dresser");
        ASSERT_TRUE(TapObj(R1 + "Container/dresser/drawer_top_left"));
        harness->Seconds(0.6f);
        Take(R1 + "Container/dresser/drawer_top_left/faucet_valve_props");
        Back();
        Turn(-1);
        Turn(-1);
        Focus(R1 + "walls/wall1/Object026");
        SelectProp(GamePropConst::ID_Faucet_valve);
        // The selected valve goes onto the basin first; the tap on the fitted valve then turns it
        // and starts the water moving.
        ASSERT_TRUE(TapObj(R1 + "walls/wall1/Object026/xishutai"));
        ASSERT_TRUE(TapObj(R1 + "walls/wall1/Object026/longtou_famen"));
        // Gives the water time to go down before the sculpture in the basin is taken.
        harness->Seconds(2.8f);
        Take(R1 + "walls/wall1/Object026/strange_sculpture_props");
        Back();
        Take(R1 + "Container/instant_photo_props");
        Turn(1);
        AlignProjection();
        // Stops here when the shadow did not match, because everything after this needs the dark
        // door open.
        ASSERT_TRUE(L6()->isDarkGateOpen);
        Turn(-1);
        harness->Seconds(1.0f);
        ASSERT_TRUE(TapObj(R1 + "walls/wall2/darkGateCollider"));
        SettleCamera();
        ASSERT_EQ(View(), ViewAt(1));
        Take(R2 + "Container/school_badge_props");
        Focus(R2 + "walls/wall1/SM_Prop_Atm_01");
        const std::string atm = R2 + "walls/wall1/SM_Prop_Atm_01/wheels/wheel";
        // Wheel 3 gets no taps, so it must already stand at its right place in the scene.
        Taps(atm + "1", 3);
        Taps(atm + "2", 8);
        Taps(atm + "4", 5);
        harness->Seconds(0.8f);
        Take(R2 + "walls/wall1/SM_Prop_Atm_01/electronic_component_atm");
        Back();
        Turn(1);
        Turn(1);
        Take(R2 + "Container/hair_clip_props");
        Focus(R2 + "walls/wall3/ChamferBox001");
        const std::string lock = R2 + "walls/wall3/ChamferBox001/physPassLock/wheels/wheel";
        Taps(lock + "1", 5);
        Taps(lock + "2", 2);
        Taps(lock + "3", 6);
        harness->Seconds(1.0f);
        Take(R2 + "walls/wall3/ChamferBox001/electronic_component_safe");
        Back();
        ASSERT_TRUE(TapObj(R2 + "walls/wall4/backSet/darkGateRoom2"));
        SettleCamera();
        ASSERT_EQ(View(), ViewAt(0));
        // Focus wants the path of the generator itself, so the closing slash is dropped.
        Focus(GEN.substr(0, GEN.size() - 1));
        // The two parts, one from each locked box in room 2, share one id. Fitting a part uses it
        // up, so the next one has to be selected again.
        SelectProp(GamePropConst::Electronic_component);
        ASSERT_TRUE(TapObj(GEN + "obj2Pos"));
        SelectProp(GamePropConst::Electronic_component);
        ASSERT_TRUE(TapObj(GEN + "obj7Pos"));
        harness->Frames(2);
        // Taps for obj1 to obj8 in order: obj1 gets one, obj2 three, obj7 four, and the zeros
        // leave obj3 and obj5 as they are. The places at 2 and 7 have to be filled before this.
        const int code[] = {1, 3, 0, 2, 0, 2, 4, 1};
        for (int i = 0; i < 8; ++i) Taps(GEN + "objs/obj" + std::to_string(i + 1), code[i]);
        harness->Frames(2);
        EXPECT_TRUE(Says("DIALOG_10006")) << LastDialog();
        DismissDialog();
        Back();
        // The end gate is checked only after the close-up has been left and this time has passed.
        harness->Seconds(0.6f);
        ASSERT_TRUE(L6()->endGate->isOpen);
        ASSERT_TRUE(TapObj(R1 + "walls/wall4/room1EndGate"));
        ASSERT_TRUE(WaitPanel(UIType::CompletePanel, 1));
    }
};

TEST_F(Level6Test, FromTheSelectionBothRoomsPlayToTheCompletionWithItsRecordsStored) {
    StartGame();
    Record(5)->SetIsHavePass(true);  // the way a player reaches level 6
    const int eyesBefore = Eyes();
    EnterLevelFromMenu(6, 3);
    ASSERT_NE(L6(), nullptr);
    EXPECT_FALSE(L6()->test) << "the debugging switch is off in the scene";
    EXPECT_FALSE(L6()->longtou_famen->IsActiveSelf());
    EXPECT_FALSE(L6()->touYingObj->IsActiveSelf());
    EXPECT_FALSE(L6()->passPicture2->IsActiveSelf()) << "hidden whatever the scene says";
    EXPECT_FALSE(L6()->passPicture7->IsActiveSelf());
    EXPECT_TRUE(Says("DIALOG_601")) << LastDialog();
    PlaySolution();
    EXPECT_TRUE(Passed(6));
    // The photo, the school badge and the hair clip are the three props the route takes and never
    // uses.
    EXPECT_EQ(MemorialRecord(6), 3);
    EXPECT_GT(FastestTime(6), 0);
    EXPECT_GT(Eyes(), eyesBefore);
    EXPECT_TRUE(Record(7)->IsCanPlay());
    EXPECT_EQ(ErrorsContaining("level6"), 0);
    EXPECT_EQ(ErrorsContaining("LevelControl6"), 0);
}

// Every test starts in room 1 at yaw 0, with the opening dialog closed and no trip through the
// menu.
class Level6EdgeTest : public Level6Test {
protected:
    void SetUp() override {
        Level6Test::SetUp();
        EnterLevel(6);
        harness->Frames(2);
        DismissDialog();
    }
};

TEST_F(Level6EdgeTest, TheDoorwaysMoveOnlyThroughAnOpenDoorWithTheSlideTheFacingAsksFor) {
    // Closed: the doorway in room 1 keeps the player where they are.
    ASSERT_TRUE(TapObj(R1 + "walls/wall2/darkGateCollider"));
    SettleCamera();
    EXPECT_EQ(View(), ViewAt(0));
    // Sends the script the message for a solved projection, which spares the test the sculpture
    // and its drags. The flag is set at once, while the door itself still needs time to swing.
    L6()->DoInteractObjLogic("dead touying_Unlock");
    EXPECT_TRUE(L6()->isDarkGateOpen);
    harness->Seconds(1.2f);
    EXPECT_EQ(L6()->darkGate->curRotateStatus, RotateStatus::Target);

    // The rows are one continuous walk: each starts in the room and at the yaw the row before it
    // left. From 90, one turn left gives 0, two more give -180 and two right give 0 again, so rows
    // cannot be reordered or removed alone.
    struct Case {
        const char* doorway;
        int turns;        // swipes before the tap (+1 right, -1 left)
        float yaw;        // the yaw they give
        int room;         // where the tap leads
        bool leftToRight;
    };
    const Case cases[] = {
        {"darkGateCollider", 0, 0, 1, true},
        {"darkGateRoom2", 0, 0, 0, false},      // room 2 at yaw 0: back to room 1 the other way
        {"darkGateCollider", 1, 90, 1, false},  // room 1 at yaw 90
        {"darkGateRoom2", 0, 90, 0, false},     // room 2 at yaw 90
        {"darkGateCollider", -1, 0, 1, true},
        {"darkGateRoom2", -2, -180, 0, true},   // room 2 at yaw -180
        {"darkGateCollider", 2, 0, 1, true},
        {"darkGateRoom2", 2, 180, 0, true},
    };
    for (const Case& c : cases) {
        // The sign gives the direction and the size gives the number of swipes; a row with 0 keeps
        // the yaw it inherits.
        for (int i = 0; i < std::abs(c.turns); ++i) Turn(c.turns > 0 ? 1 : -1);
        // A wrong yaw would make the expected slide meaningless, so it ends the test. The values
        // are not wrapped: -180 and 180 are different here, although the view is the same.
        ASSERT_FLOAT_EQ(Level()->GetCameraControl()->curRoateY, c.yaw) << c.doorway;
        // The doorways are tapped as the level hears them; the doorway itself may face away.
        L6()->DoInteractObjLogic(c.doorway);
        // Just one frame: the room has changed, but the camera is still near the start of its
        // slide. After settling, the side it came from could no longer be told.
        harness->Frame();
        EXPECT_EQ(View(), ViewAt(c.room)) << c.doorway << " at yaw " << c.yaw;
        if (c.leftToRight) EXPECT_LT(CameraSlideX(), 0) << c.doorway << " at yaw " << c.yaw;
        else EXPECT_GT(CameraSlideX(), 0) << c.doorway << " at yaw " << c.yaw;
        SettleCamera();
        harness->Seconds(1.1f);
    }
}

TEST_F(Level6EdgeTest, EachPanelPlaceTakesOnePartAndTheFaucetLowersTheWaterOnce) {
    Give(GamePropConst::Electronic_component);
    Give(GamePropConst::Electronic_component);
    L6()->ChangeCurLevelObj(ViewAt(0), CameraMoveEff::None, false);
    // The generator is two turns from the first view.
    Turn(1);
    Turn(1);
    Focus(GEN.substr(0, GEN.size() - 1));
    // Both parts are in the inventory but neither is selected, which shows that holding a part is
    // not enough to fill a place.
    ASSERT_TRUE(TapObj(GEN + "obj2Pos"));
    EXPECT_FALSE(L6()->passPicture2->IsActiveSelf()) << "no part selected";
    SelectProp(GamePropConst::Electronic_component);
    ASSERT_TRUE(TapObj(GEN + "obj2Pos"));
    EXPECT_TRUE(L6()->passPicture2->IsActiveSelf());
    // Two parts were given and one is left, so filling the place used exactly one.
    EXPECT_EQ(Inventory(), std::vector<int>{GamePropConst::Electronic_component});
    // The place is filled: the second part is kept.
    SelectProp(GamePropConst::Electronic_component);
    // Sent straight to the script, so the result does not depend on what a tap on the filled place
    // would hit.
    L6()->DoInteractObjLogic("obj2Pos");
    EXPECT_EQ(Inventory(), std::vector<int>{GamePropConst::Electronic_component});
    // The kept part must not have gone into the other place either.
    EXPECT_FALSE(L6()->passPicture7->IsActiveSelf());
    Back();

    auto* water = L6()->xishutaiWater.Get();
    const float full = water->transform->localPosition().y;
    // Shows the valve as if it had been fitted, which skips the search for it in the dresser.
    L6()->longtou_famen->SetActive(true);
    // The second round waits as long as the first, so a faucet that switched back and forth would
    // have time to raise the water again and fail the check.
    for (int i = 0; i < 2; ++i) {
        L6()->DoInteractObjLogic("longtou_famen");
        harness->Seconds(2.8f);
    }
    EXPECT_LT(water->transform->localPosition().y, full - 0.05f);
    EXPECT_EQ(water->curMoveStatus, MoveStatus::Target) << "a second turn does not fill it again";
}

TEST_F(Level6EdgeTest, TheDebugSwitchJumpsToRoomTwoOnce) {
    ASSERT_EQ(View(), ViewAt(0));
    // The script reads the switch while frames run and turns it off itself, so later frames do not
    // repeat the jump.
    L6()->test = true;
    harness->Frames(2);
    EXPECT_FALSE(L6()->test);
    EXPECT_EQ(View(), ViewAt(1));
}

}  // namespace
