// Level 5 played headless through the camera and the UI: the flooded room from the selection to
// the completion panel, and the wrong orders the script has to refuse.
#include <gtest/gtest.h>

#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/core/EventDispatcher.h"
#include "game/data/GamePropConst.h"
#include "game/data/LevelData.h"
#include "game/hud/GamePanel.h"
#include "game/hud/GamePropUi.h"
#include "game/data/GamePropData.h"
#include "game/interactive/MoveObj.h"
#include "game/interactive/RotateObj.h"
#include "game/level/CameraControl.h"
#include "game/levels/LevelControl5.h"
#include "game/level/LevelManager.h"
#include "engine/ui/Text.h"
#include "game/ui/MainUi.h"
#include "game/ui/SelectLevelPanel.h"
#include "game/ui/SelectLevelUi.h"
#include "game/ui/UIManager.h"
#include "engine/serialize/SceneManager.h"
#include "tests/levels/level_env.h"

using namespace game;

namespace {

// Both prefixes end in a slash, so an object's path can be appended directly.
const std::string ROOM = "Level5/levelObjs/room1/";
const std::string C5 = ROOM + "Container/";

class Level5Test : public leveltest::LevelTest {
protected:
    LevelControl5* L5() const { return LevelAs<LevelControl5>(); }
    // Selects the first prop, taps the second in the inventory and confirms in the panel that this
    // opens. If the second prop is not held, nothing is tapped and the wait for the panel reports
    // it. A failed assertion leaves only this helper, and the calling test goes on.
    void Combine(int a, int b) {
        SelectProp(a);
        for (auto& s : Level()->GetGamePanel()->CurPropUiList())
            if (s && s->curData && s->curData->id == b) {
                ASSERT_TRUE(TapUi(s->gameObject));
                break;
            }
        ASSERT_TRUE(WaitPanel(UIType::CompositePanel, 1));
        ASSERT_TRUE(TapPanelPart(UIType::CompositePanel, "Container/compositeBtn"));
        CloseProp();
    }
    // Puts a prop straight into the inventory, so that a test can start in the middle of the
    // solution without finding the prop in the scene.
    void Give(int id) {
        Level()->GetGameProp(id);
        CloseProp();
    }
    void Drain() {
        L5()->valve->SetActive(true);
        ASSERT_TRUE(TapObj(ROOM + "walls/wall2/Valve_obj/valve_prop_Water"));
        harness->Seconds(4.5f);
    }
    // The water is measured relative to its parent, which is enough for comparing it with itself.
    // The ladder is measured in world space, because it is checked against the floor near height
    // 0.
    float WaterY() const { return L5()->water->transform->localPosition().y; }
    float LadderY() const { return L5()->ladder->transform()->position().y; }

    // From the opening line to the completion panel, in the solution's order.
    void PlaySolution() {
        DismissDialog();
        // Turns are relative, so each one counts on those before it. Counted from the first view,
        // the route looks at -1, 0, 1, 2, 1 and 0; adding or dropping a turn shifts every later
        // tap to another wall.
        Turn(-1);
        Take(C5 + "valve_props");
        Take(C5 + "chainsaw_props");
        Take(C5 + "diary_page_props");
        Turn(1);
        // Fitting and turning are two separate taps: the first uses the selected valve on the
        // spindle and makes the fitted valve active, and only then is there something to turn.
        SelectProp(GamePropConst::ID_VALVE);
        ASSERT_TRUE(TapObj(ROOM + "walls/wall2/Valve_obj/takeOnValve"));
        ASSERT_TRUE(TapObj(ROOM + "walls/wall2/Valve_obj/valve_prop_Water"));
        // The water needs this time to sink, and the drawer of the dresser refuses to open before
        // it has.
        harness->Seconds(4.5f);
        Focus(C5 + "dresser");
        ASSERT_TRUE(TapObj(C5 + "dresser/Cabinet"));
        // Lets the drawer finish its slide before the prop inside it is tapped.
        harness->Seconds(0.6f);
        Take(C5 + "dresser/Cabinet/fluorescent_agent_props");
        // The close-up has to be left before the next turn of the view.
        Back();
        Turn(1);
        SelectProp(GamePropConst::ID_Fluorescent_agent);
        ASSERT_TRUE(TapObj(ROOM + "walls/wall3/GameObject/wall_props"));
        harness->Seconds(2.2f);
        Take(C5 + "seashell_props");
        Turn(1);
        Take(C5 + "swimming_medal_props");
        Focus(C5 + "boxes");
        const std::string wheel = C5 + "boxes/BOX/wheels/wheel";
        // The numbers are taps per wheel, counted from where the wheels stand in the scene, so
        // they hold only while no wheel has been touched before.
        Taps(wheel + "1", 4);
        Taps(wheel + "2", 7);
        Taps(wheel + "3", 2);
        Taps(wheel + "4", 9);
        harness->Seconds(0.7f);
        Take(C5 + "boxes/BOX/chainsaw_battery_props");
        Back();
        // Both parts must be in the inventory by now, and the result has to be the charged
        // chainsaw that is selected two steps later.
        Combine(25, 26);
        Turn(-1);
        SelectProp(GamePropConst::ID_Charged_Chainsaw);
        ASSERT_TRUE(TapObj(C5 + "shiiti_root/shiti"));
        harness->Seconds(1.8f);
        Take(C5 + "shiiti_root/shiti/modle_hand_r_props");
        Turn(-1);
        Focus(C5 + "model");
        // The hand goes on first, because the crystal cannot be taken while the fingers are
        // closed; the second of waiting lets them turn open.
        SelectProp(GamePropConst::ID_MODEL_HAND);
        ASSERT_TRUE(TapObj(C5 + "model/check_take_on_hand"));
        harness->Seconds(1.0f);
        Take(C5 + "model/crystal_props");
        Back();
        Focus(ROOM + "walls/wall2/rubyPlaque");
        SelectProp(GamePropConst::ID_RUBY);
        ASSERT_TRUE(TapObj(ROOM + "walls/wall2/rubyPlaque/checkOnDiamond"));
        harness->Frames(2);
        DismissDialog();
        // Going back is what releases the ladder, so the wait for its fall comes after this step
        // and not after the ruby is placed.
        Back();
        harness->Seconds(1.5f);
        ASSERT_TRUE(L5()->isLadderDown);
        ASSERT_TRUE(TapObj(ROOM + "walls/wall2/ladder/ladder_props"));
        ASSERT_TRUE(WaitPanel(UIType::CompletePanel, 1));
    }
};

TEST_F(Level5Test, FromTheSelectionTheFloodedRoomPlaysToItsCompletionWithItsRecordsStored) {
    StartGame();
    Record(4)->SetIsHavePass(true);  // the way a player reaches level 5
    // Read before the level is played, so that the reward shows as a difference whatever the
    // starting amount is.
    const int eyesBefore = Eyes();
    EnterLevelFromMenu(5, 2);
    ASSERT_NE(L5(), nullptr);
    // These three start hidden, because fitting the valve, the hand and the ruby is what brings
    // them up.
    EXPECT_FALSE(L5()->valve->IsActiveSelf());
    EXPECT_FALSE(L5()->modelNoHand->IsActiveSelf());
    EXPECT_FALSE(L5()->boxRuby->IsActiveSelf());
    EXPECT_TRUE(Says("DIALOG_501")) << LastDialog();
    PlaySolution();
    EXPECT_TRUE(Passed(5));
    // The diary page, the seashell and the swimming medal are the three props the route takes and
    // never uses.
    EXPECT_EQ(MemorialRecord(5), 3);
    EXPECT_GT(FastestTime(5), 0);
    EXPECT_GT(Eyes(), eyesBefore) << "the completion pays its reward";
    EXPECT_TRUE(Record(6)->IsCanPlay());
    EXPECT_LT(LadderY(), 0.05f) << "the ladder stands on the floor";
    EXPECT_EQ(ErrorsContaining("level5"), 0);
    EXPECT_EQ(ErrorsContaining("LevelControl5"), 0);
}

// Starts each test directly inside the level, without the menu and with the opening dialog out of
// the way, so a later dialog check sees only what the test itself caused.
class Level5EdgeTest : public Level5Test {
protected:
    void SetUp() override {
        Level5Test::SetUp();
        EnterLevel(5);
        harness->Frames(2);
        DismissDialog();
    }
};

TEST_F(Level5EdgeTest, TheDresserWaitsForTheDrainAndTheValveDrainsOnce) {
    Focus(C5 + "dresser");
    auto* drawer = eng::GameObject::Find(C5 + "dresser/Cabinet")->GetComponent<MoveObj>();
    ASSERT_TRUE(TapObj(C5 + "dresser/Cabinet"));
    harness->Frames(2);
    EXPECT_TRUE(Says("DIALOG_10013")) << LastDialog();
    // As long as the opening takes at the end of this test; checked sooner, a drawer that had just
    // begun to move could pass for a shut one.
    harness->Seconds(0.6f);
    EXPECT_EQ(drawer->curMoveStatus, MoveStatus::Oringin) << "the drawer stays shut under water";
    DismissDialog();
    Back();

    const float high = WaterY();
    // No valve fitted: the bare spindle does nothing.
    ASSERT_TRUE(TapObj(ROOM + "walls/wall2/Valve_obj/takeOnValve"));
    // The inventory is still empty here, so the tap had no valve to fit.
    EXPECT_FALSE(L5()->valve->IsActiveSelf());
    Give(GamePropConst::ID_VALVE);
    SelectProp(GamePropConst::ID_VALVE);
    ASSERT_TRUE(TapObj(ROOM + "walls/wall2/Valve_obj/takeOnValve"));
    EXPECT_TRUE(L5()->valve->IsActiveSelf());
    // The valve was the only prop held, so an empty inventory shows that fitting it used it up.
    EXPECT_TRUE(Inventory().empty());
    ASSERT_TRUE(TapObj(ROOM + "walls/wall2/Valve_obj/valve_prop_Water"));
    harness->Seconds(4.5f);
    // Taken after the full wait, when the surface is at rest; a value read during the move would
    // differ from the later one even without a second drain.
    const float low = WaterY();
    EXPECT_LT(low, high - 0.8f) << "the surface went down";
    ASSERT_TRUE(TapObj(ROOM + "walls/wall2/Valve_obj/valve_prop_Water"));
    // The same wait as for the first turn, so a second move would have had time to show.
    harness->Seconds(4.5f);
    EXPECT_FLOAT_EQ(WaterY(), low) << "a second turn changes nothing";
    EXPECT_EQ(L5()->water->curMoveStatus, MoveStatus::Target);

    Focus(C5 + "dresser");
    ASSERT_TRUE(TapObj(C5 + "dresser/Cabinet"));
    harness->Seconds(0.6f);
    EXPECT_EQ(drawer->curMoveStatus, MoveStatus::Target) << "drained, the drawer opens";
}

TEST_F(Level5EdgeTest, TheRubyStaysInTheClosedFingersAndTheLadderWaitsForTheCameraToComeBack) {
    // The ladder is out of reach until it drops.
    ASSERT_TRUE(TapObj(ROOM + "walls/wall2/ladder/ladder_props"));
    harness->Frames(2);
    EXPECT_TRUE(Says("DIALOG_10011")) << LastDialog();
    EXPECT_FALSE(IsOpen(UIType::CompletePanel));
    DismissDialog();

    // The crystal is stuck until the hand is fitted.
    Focus(C5 + "model");
    ASSERT_TRUE(TapObj(C5 + "model/crystal_props"));
    harness->Frames(2);
    EXPECT_TRUE(Says("DIALOG_10004")) << LastDialog();
    // No message panel and a crystal still in the scene together show that the tap did not pick it
    // up.
    EXPECT_FALSE(IsOpen(UIType::PropMessagePanel));
    EXPECT_TRUE(eng::GameObject::Find(C5 + "model/crystal_props"));
    DismissDialog();
    // The mannequin's hand cannot be taken before the chainsaw cut it free.
    Back();
    Turn(1);
    ASSERT_TRUE(TapObj(C5 + "shiiti_root/shiti"));
    EXPECT_FALSE(L5()->isShowShitiAnim) << "no chainsaw, no cut";
    Turn(-1);
    Focus(C5 + "model");
    // The hand is given directly, because this test is about the fingers and not about cutting the
    // hand free.
    Give(GamePropConst::ID_MODEL_HAND);
    SelectProp(GamePropConst::ID_MODEL_HAND);
    ASSERT_TRUE(TapObj(C5 + "model/check_take_on_hand"));
    harness->Seconds(1.0f);
    EXPECT_TRUE(L5()->modelNoHand->IsActiveSelf());
    EXPECT_EQ(L5()->modelHandRotate->curRotateStatus, RotateStatus::Target);
    Take(C5 + "model/crystal_props");
    // Comparing the whole list shows two things at once: the hand was used up, and the crystal
    // arrived as the ruby.
    EXPECT_EQ(Inventory(), std::vector<int>{GamePropConst::ID_RUBY});
    Back();

    // Others may listen to this event as well, so the count is compared with its earlier value and
    // not with zero.
    const size_t listeners = EventDispatcher::Instance()->ListenerCount(EventNameList::CameraResetPosEvent);
    const float stored = LadderY();
    Focus(ROOM + "walls/wall2/rubyPlaque");
    SelectProp(GamePropConst::ID_RUBY);
    ASSERT_TRUE(TapObj(ROOM + "walls/wall2/rubyPlaque/checkOnDiamond"));
    harness->Frames(2);
    EXPECT_TRUE(Says("DIALOG_10010")) << "the fall is announced at once: " << LastDialog();
    EXPECT_TRUE(L5()->boxRuby->IsActiveSelf());
    // The same time the ladder gets after the camera is back, so a fall that did not wait for the
    // camera would be seen here.
    harness->Seconds(1.5f);
    EXPECT_FALSE(L5()->isLadderDown) << "not while the camera is still on the plaque";
    EXPECT_FLOAT_EQ(LadderY(), stored);
    // The ladder has no rigid body while it hangs; it gains one when it drops, which the check
    // after the return confirms.
    EXPECT_EQ(L5()->ladder->GetComponent<eng::Rigidbody>(), nullptr);
    DismissDialog();
    Back();
    harness->Seconds(1.5f);
    EXPECT_TRUE(L5()->isLadderDown);
    EXPECT_NE(L5()->ladder->GetComponent<eng::Rigidbody>(), nullptr);
    EXPECT_LT(LadderY(), 0.05f) << "it fell onto the floor";
    EXPECT_EQ(EventDispatcher::Instance()->ListenerCount(EventNameList::CameraResetPosEvent), listeners)
        << "the one-shot handler is gone";
}

TEST_F(Level5EdgeTest, LeavingTheLevelWithTheLadderStillPendingLeavesNoHandlerBehind) {
    // Counted before the ruby is placed, since placing it adds the handler.
    const size_t before = EventDispatcher::Instance()->ListenerCount(EventNameList::CameraResetPosEvent);
    Give(GamePropConst::ID_RUBY);
    Focus(ROOM + "walls/wall2/rubyPlaque");
    SelectProp(GamePropConst::ID_RUBY);
    ASSERT_TRUE(TapObj(ROOM + "walls/wall2/rubyPlaque/checkOnDiamond"));
    // Makes sure the handler really is pending; otherwise the last check would pass without
    // showing anything. The test never goes back from the plaque, as that would let the ladder
    // drop and remove the handler.
    ASSERT_TRUE(L5()->IsLadderHandlerSubscribed());
    EXPECT_EQ(EventDispatcher::Instance()->ListenerCount(EventNameList::CameraResetPosEvent), before + 1);
    eng::Destroy(L5()->gameObject);
    // Frames have to run between the destruction and the count, so that the level's clean-up has
    // taken place.
    harness->Frames(2);
    EXPECT_EQ(EventDispatcher::Instance()->ListenerCount(EventNameList::CameraResetPosEvent), before);
}

}  // namespace
