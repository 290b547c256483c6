// Doors, the cabinet with drawers, the fridge and the clothes, the coin machine and the
// picture frame, tapped through the level camera.
#include <cmath>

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
#include "game/interactive/RotateObj.h"
#include "game/level/CameraControl.h"
#include "game/hud/GamePanel.h"
#include "game/story/DialogPanel.h"
#include "tests/puzzles/puzzle_env.h"

using namespace simpletest;
using namespace game;

namespace {

constexpr int KEY = GamePropConst::ID_KEY_GREEN;  // 22
// A prop that the locked door, the coin machine and the frame all turn down.
constexpr int OTHER = 2;
constexpr int PAINTING = 5;

class SimpleFurnitureTest : public SimpleTest {
protected:
    void SetUp() override {
        SimpleTest::SetUp();
        Load("simple_furniture");
    }
    // Adding 360 before the remainder brings a negative yaw into the positive range: -90 becomes
    // 270, and 0 becomes 360 and then 0 again.
    float Yaw(const std::string& path) const {
        return std::fmod(Obj(path)->transform()->localEulerAngles().y + 360.0f, 360.0f);
    }
    // A missing panel or dialog counts as not shown, so this can be asked at any point after Load.
    bool DialogShown() const {
        DialogPanel* d = Panel() ? Panel()->GetDialogPanel() : nullptr;
        return d && d->gameObject->IsActiveInHierarchy();
    }
    // Taps the dialog away, as a player does before tapping the room again.
    void DismissDialog() {
        for (int i = 0; i < 6 && DialogShown(); i++) {
            Panel()->GetDialogPanel()->OnClickText(nullptr);
            h->Frame();
        }
        ASSERT_FALSE(DialogShown());
    }
    // Leaves the focused furniture and waits 1.1 seconds for the camera to return.
    void StepBack() {
        level->GetCameraControl()->PopMoveStack();
        h->Seconds(1.1f);
    }
};

TEST_F(SimpleFurnitureTest, ADoorWithoutAKeyOpensOnATapAndIsWalkedThroughAfter) {
    Hold(OTHER);  // a selected prop is neither needed nor used
    ASSERT_TRUE(Tap("door_free"));
    auto* gate = Comp<Gate>("door_free");
    EXPECT_TRUE(gate->isOpen);
    EXPECT_EQ(level->TimesTold("door_free_Open_Gate"), 1);
    EXPECT_EQ(InventoryCount(), 1u);
    EXPECT_TRUE(level->IsSelectProp(OTHER));
    h->Seconds(0.6f);
    EXPECT_NEAR(Yaw("door_free"), 270, 0.1);
    // The second tap reports In_Gate, and the Open_Gate count stays at 1, so opening and walking
    // through are separate events for the level.
    ASSERT_TRUE(Tap("door_free"));
    EXPECT_TRUE(gate->isOpen) << "a tap never closes a door";
    EXPECT_EQ(level->TimesTold("door_free_In_Gate"), 1);
    EXPECT_EQ(level->TimesTold("door_free_Open_Gate"), 1);
}

TEST_F(SimpleFurnitureTest, ALockedDoorTakesOnlyItsKey) {
    auto* gate = Comp<Gate>("door_key");
    struct Case {
        int held;  // 0: nothing selected
        bool opens;
    };
    // The cases share one world and build on each other. The inventory holds 0 props, then 1 with
    // the wrong prop, then 2 with the key, and falls back to 1 when the key is used.
    for (Case c : {Case{0, false}, Case{OTHER, false}, Case{KEY, true}}) {
        if (c.held) Hold(c.held);
        size_t before = InventoryCount();
        ASSERT_TRUE(Tap("door_key"));
        EXPECT_EQ(gate->isOpen, c.opens) << c.held;
        EXPECT_EQ(DialogShown(), !c.opens) << c.held;
        EXPECT_EQ(InventoryCount(), c.opens ? before - 1 : before) << "only the key is used: " << c.held;
        if (!c.opens && c.held) {
            EXPECT_TRUE(level->IsSelectProp(c.held)) << "the selection stays";
        }
        EXPECT_EQ(level->TimesTold("door_key_Open_Gate"), c.opens ? 1 : 0) << c.held;
        // An open dialog is cleared before the next tap; after the case that opens the door this
        // only confirms that none is shown.
        DismissDialog();
    }
    EXPECT_FALSE(level->IsSelectProp(KEY));
}

// Nothing is tapped here: the report and the final yaw are already there when Load returns.
TEST_F(SimpleFurnitureTest, ADoorThatStartsOpenReportsOnceAndStandsOpen) {
    EXPECT_EQ(level->TimesTold("door_open_Open_Gate"), 1);
    EXPECT_TRUE(Comp<Gate>("door_open")->isOpen);
    EXPECT_NEAR(Yaw("door_open"), 270, 0.1) << "put open at once";
}

TEST_F(SimpleFurnitureTest, DoorsSoundWhenSwungAndStaySilentWhenPut) {
    EXPECT_EQ(PlayingSounds("openGate"), 0) << "a door that starts open makes no sound";
    auto* gate = Comp<Gate>("door_free");
    // Both direct calls place the door without a clip, so the sum of the two counts has to be 0
    // before the tap makes the first sound.
    gate->SetOpenDirect();
    gate->SetCloseDirect();
    EXPECT_EQ(PlayingSounds("openGate") + PlayingSounds("closeDoor"), 0);
    ASSERT_TRUE(Tap("door_free"));
    EXPECT_EQ(PlayingSounds("openGate"), 1);
    gate->SetClose();
    h->Frame();
    EXPECT_EQ(PlayingSounds("closeDoor"), 1);
}

TEST_F(SimpleFurnitureTest, LevelScriptsOpenAndCloseDoorsDirectlyOrAnimated) {
    auto* gate = Comp<Gate>("door_free");
    gate->SetOpenDirect();
    EXPECT_NEAR(Yaw("door_free"), 270, 0.1);
    EXPECT_EQ(level->TimesTold("door_free_Open_Gate"), 1);
    gate->SetCloseDirect();
    EXPECT_FALSE(gate->isOpen);
    EXPECT_NEAR(Yaw("door_free"), 0, 0.1);
    gate->SetOpen();
    // After 0.2 seconds the door is still on its way, so SetClose has to cope with an angle
    // between closed and open.
    h->Seconds(0.2f);
    gate->SetClose();  // mid-swing: turns back from where it is
    EXPECT_FALSE(gate->isOpen);
    h->Seconds(0.6f);
    EXPECT_NEAR(Yaw("door_free"), 0, 0.1);
    // The two reports come from SetOpenDirect and SetOpen; neither SetCloseDirect nor SetClose
    // adds one.
    EXPECT_EQ(level->TimesTold("door_free_Open_Gate"), 2) << "closing reports nothing";
}

TEST_F(SimpleFurnitureTest, ADoorWhoseKeyIsNotInTheTableIsAContentError) {
    // Checked before the tap, because the error is logged while the scene loads. The tap still
    // lands, but the door stays shut.
    EXPECT_GE(ErrorsContaining("Room/door_badkey"), 1);
    ASSERT_TRUE(Tap("door_badkey"));
    EXPECT_FALSE(Comp<Gate>("door_badkey")->isOpen);
}

TEST_F(SimpleFurnitureTest, TheCabinetFocusesThenPullsOneDrawerAtATime) {
    auto* guizi = Comp<GuiZi>("guizi");
    ASSERT_EQ(guizi->curChouTis.size(), 3u);
    ASSERT_TRUE(Tap("guizi/drawer1"));
    EXPECT_TRUE(guizi->isFocusCamera);
    EXPECT_EQ(guizi->curOutChouIndex, -1) << "the focusing tap moves no drawer";
    EXPECT_EQ(Comp<MoveObj>("guizi/drawer1")->curMoveStatus, MoveStatus::Oringin);
    h->Seconds(1.1f);
    // Reads the status of each drawer itself, so the test can compare what is really out with the
    // index the cabinet keeps.
    auto outDrawers = [&] {
        std::vector<int> out;
        for (int i = 0; i < 3; i++)
            if (guizi->curChouTis[i]->curMoveStatus == MoveStatus::Target) out.push_back(i);
        return out;
    };
    struct Step {
        int index;
        std::vector<int> out;
    };
    // Each tap pushes the open drawer back and pulls the next. After index 2 comes -1, which means
    // that no drawer is out, and the tap after that starts again at 0.
    for (const Step& s : {Step{0, {0}}, Step{1, {1}}, Step{2, {2}}, Step{-1, {}}, Step{0, {0}}}) {
        ASSERT_TRUE(Tap("guizi"));
        h->Seconds(0.4f);
        EXPECT_EQ(guizi->curOutChouIndex, s.index);
        EXPECT_EQ(outDrawers(), s.out) << "index " << s.index;
    }
    StepBack();
    EXPECT_FALSE(guizi->isFocusCamera);
}

TEST_F(SimpleFurnitureTest, FridgeAndClothesFocusWithoutAskingTheLevelThenLetChildrenAct) {
    struct Case {
        const char* body;
        const char* child;
    };
    // The focusing tap tells the level nothing, and the next tap reports the child alone, without
    // the name of the body. StepBack empties the move stack, so the second case starts unfocused
    // like the first.
    for (Case c : {Case{"fridge", "handle"}, Case{"clothes", "pocket"}}) {
        level->told.clear();
        std::string child = std::string(c.body) + "/" + c.child;
        ASSERT_TRUE(Tap(child));
        EXPECT_TRUE(level->told.empty()) << c.body;
        EXPECT_EQ(level->GetCameraControl()->curMoveStack.size(), 1u) << c.body;
        h->Seconds(1.1f);
        ASSERT_TRUE(Tap(child));
        EXPECT_EQ(level->told, std::vector<std::string>{c.child}) << c.body;
        StepBack();
        EXPECT_TRUE(level->GetCameraControl()->curMoveStack.empty()) << c.body;
    }
    EXPECT_FALSE(Comp<Fridge>("fridge")->isInteractive);
    EXPECT_FALSE(Comp<Clothes>("clothes")->isFocusCamera);
}

TEST_F(SimpleFurnitureTest, TheCoinMachineOpensOnTheLastCoinAndRefusesMore) {
    auto* machine = Comp<CoinMachine>("coins");
    auto* lid = Comp<RotateObj>("coins/gaizi");
    ASSERT_EQ(machine->gaizi.Get(), lid);
    // Neither an empty hand nor a wrong prop changes the count, and the wrong prop stays in the
    // inventory.
    ASSERT_TRUE(Tap("coins"));  // nothing held
    Hold(OTHER);
    ASSERT_TRUE(Tap("coins"));  // not a coin
    EXPECT_EQ(machine->curPutNum, 0);
    EXPECT_EQ(InventoryCount(), 1u);
    // Coin i raises curPutNum to i + 1 and shows the object coin i. The lid keeps its original
    // status for i = 0 and 1 and turns to its target at i = 2, the third coin.
    for (int i = 0; i < 3; i++) {
        Hold(GamePropConst::coin_prop);
        ASSERT_TRUE(Tap("coins"));
        EXPECT_EQ(machine->curPutNum, i + 1);
        EXPECT_TRUE(Obj("coins/coin" + std::to_string(i))->IsActiveSelf());
        EXPECT_EQ(lid->curRotateStatus, i == 2 ? RotateStatus::Target : RotateStatus::Oringin) << i;
    }
    EXPECT_EQ(InventoryCount(), 1u) << "three coins used";
    // The machine is full, so the count stays at 3. The inventory then holds the other prop and
    // this coin, which makes 2, and an error is logged for the machine.
    Hold(GamePropConst::coin_prop);
    ASSERT_TRUE(Tap("coins"));
    EXPECT_EQ(machine->curPutNum, 3);
    EXPECT_EQ(InventoryCount(), 2u) << "a coin for a full machine stays in the inventory";
    EXPECT_GE(ErrorsContaining("Room/coins"), 1);
}

// The level is told only when the painting is accepted, so the two failed taps leave its count at
// 0. After that the frame takes no second painting: the inventory ends with the other prop and the
// spare painting, and the count stays at 1.
TEST_F(SimpleFurnitureTest, TheFrameTakesItsPaintingOnce) {
    auto* frame = Comp<ArtBoard>("frame");
    ASSERT_TRUE(Tap("frame"));
    Hold(OTHER);
    ASSERT_TRUE(Tap("frame"));
    EXPECT_FALSE(frame->IsHavePainting());
    EXPECT_EQ(level->TimesTold("frame"), 0);
    Hold(PAINTING);
    ASSERT_TRUE(Tap("frame"));
    EXPECT_TRUE(frame->IsHavePainting());
    EXPECT_EQ(level->TimesTold("frame"), 1);
    EXPECT_EQ(InventoryCount(), 1u);
    Hold(PAINTING);  // a second painting is kept
    ASSERT_TRUE(Tap("frame"));
    EXPECT_EQ(level->TimesTold("frame"), 1);
    EXPECT_EQ(InventoryCount(), 2u);
}

}  // namespace
