// Level 7's cases that matter, each from a fresh level: the two sides of a doorway kept in step
// around the close-up, the trapezoid plug behind the code, the camera slide when walking back,
// the round plug's book, and no handler left behind when the level is left.
#include <gtest/gtest.h>

#include <functional>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/serialize/SceneManager.h"
#include "game/core/EventDispatcher.h"
#include "game/data/GamePropConst.h"
#include "game/interactive/Gate.h"
#include "game/level/CameraControl.h"
#include "tests/levels/level7_env.h"

using namespace game;
using namespace leveltest;

namespace {

constexpr int C = GamePropConst::CIRCLE_SPARK_PLUG;
const std::string BOX_A = L7Wall(2, 1) + "sparkBox_room2_room3_Gate1";

class Level7CasesTest : public Level7Test {
protected:
    // Level entered, the round plug in hand, standing in room 2 facing its doorways.
    void InRoom2WithTheRoundPlug() {
        EnterLevel7();
        DismissDialog();
        Level7()->GetGameProp(C);
        CloseProp();
        // Stands in for solving the code box. Without this flag the doorway refuses and the player
        // stays in room 1. CurRoom counts from zero, so the 1 checked below means room 2.
        Level7()->isOpenRoom1_room2 = true;
        Level7()->DoInteractObjLogic("room1-rom2Gate");
        SettleCamera();
        ASSERT_EQ(CurRoom(), 1);
    }
    void PlugIntoBoxA() { PlugIn(BOX_A, BOX_A + "/SparkPlugBox", C); }
    // Works from the close-up that PlugIntoBoxA leaves open, so it has to come before Back.
    void PullFromBoxA() {
        ASSERT_TRUE(Tap(BOX_A + "/SparkPlugBox/sparkPos/spark_plug_34"));
        CloseProp();
    }
    // Counts all listeners of the camera event, not just this level's, unlike WaitingDoorwayCount,
    // which asks the level itself.
    size_t Waiting() const { return EventDispatcher::Instance()->ListenerCount(EventNameList::CameraResetPosEvent); }
};

TEST_F(Level7CasesTest, TheFarSideOpensAtOnceAndTheNearGateSwingsWithItsLineOnlyAfterTheCloseUp) {
    InRoom2WithTheRoundPlug();
    PlugIntoBoxA();
    EXPECT_TRUE(Level7()->room3_room2_gate1->isOpen) << "the room-3 side is open when the player gets there";
    EXPECT_FALSE(Level7()->room2_room3_gate1->isOpen) << "the near gate waits for the camera";
    EXPECT_EQ(Level7()->WaitingDoorwayCount(), 1u);
    EXPECT_FALSE(Says("DIALOG_10018"));
    Back();
    EXPECT_TRUE(Level7()->room2_room3_gate1->isOpen);
    EXPECT_TRUE(Says("DIALOG_10018")) << LastDialog();
    EXPECT_EQ(Level7()->WaitingDoorwayCount(), 0u);
}

// Each change queues its own entry for the near gate, hence two waiting. Back runs them in the
// order they were made, open and then shut; the reverse order would leave the gate open with no
// plug in the box.
TEST_F(Level7CasesTest, PlugInAndOutInOneCloseUpRunsBothChangesInOrderAndEndsClosed) {
    InRoom2WithTheRoundPlug();
    PlugIntoBoxA();
    PullFromBoxA();
    EXPECT_FALSE(Level7()->room3_room2_gate1->isOpen);
    EXPECT_EQ(Level7()->WaitingDoorwayCount(), 2u);
    Back();
    harness->Seconds(0.6f);
    EXPECT_FALSE(Level7()->room2_room3_gate1->isOpen) << "opened, then turned shut";
    EXPECT_TRUE(Says("DIALOG_10017")) << "gate_closed replaces gate_open: " << LastDialog();
    EXPECT_EQ(Level7()->WaitingDoorwayCount(), 0u);
    EXPECT_EQ(Inventory(), std::vector<int>{C});
}

TEST_F(Level7CasesTest, TheRoundPlugLeavesItsBookAndComingBackOutOfABoxLaterIsSafe) {
    EnterLevel7();
    DismissDialog();
    Face(0);
    const std::string key = L7Wall(1, 1) + "bookcase_1/book_01_props/Round key";
    ASSERT_TRUE(Level7()->circleSpark);
    Take(key);
    // The book's plug is destroyed by the pick-up, and the frame lets that take effect. After it
    // the level's reference tests false, so a second pick-up of the same id has nothing to hide
    // and must cope with that.
    harness->Frame();
    EXPECT_EQ(eng::GameObject::Find(key), nullptr);
    EXPECT_FALSE(Level7()->circleSpark) << "the book's plug is gone";
    // The same plug taken again from a box, with nothing left to hide.
    Level7()->isOpenRoom1_room2 = true;
    Level7()->DoInteractObjLogic("room1-rom2Gate");
    SettleCamera();
    PlugIntoBoxA();
    PullFromBoxA();
    EXPECT_EQ(Inventory(), std::vector<int>{C});
    EXPECT_EQ(ErrorsContaining("circleSpark"), 0);
}

TEST_F(Level7CasesTest, TheTrapezoidPlugCanBeTakenOnlyOnceTheCodeBoxIsSolved) {
    EnterLevel7();
    // The return value tells whether the prop may be taken: false before the code box is solved
    // and true after it, for the same name.
    EXPECT_FALSE(Level7()->DoInteractObjLogic("Trapezoidal key"));
    Level7()->DoInteractObjLogic("room1-rom2Gate");
    EXPECT_EQ(CurRoom(), 0) << "the bookcase still stands in the way";
    Level7()->DoInteractObjLogic("password BOX_UnLock");
    EXPECT_TRUE(Level7()->isOpenRoom1_room2);
    EXPECT_TRUE(Says("DIALOG_10012")) << LastDialog();
    EXPECT_TRUE(Level7()->DoInteractObjLogic("Trapezoidal key"));
}

TEST_F(Level7CasesTest, WalkingBackSlidesRightToLeftOnlyWhenFacingStraightBehind) {
    struct Case {
        const char* name;
        float yaw;
        int from, to;
        bool rightToLeft;
    };
    // The yaw that slides right to left depends on the doorway: from room 3 to room 2 it is 180
    // with either sign, from room 2 to room 3 it is 0. The rooms are indexes, so 2 to 1 means room
    // 3 to room 2.
    const Case cases[] = {
        {"room3_room2_Gate1_In_Gate", -180, 2, 1, true},
        {"room3_room2_Gate2_In_Gate", 180, 2, 1, true},
        {"room3_room2_Gate1_In_Gate", 90, 2, 1, false},
        {"room4_room3_Gate_In_Gate", 0, 3, 2, false},
        {"room2_room3_Gate1_In_Gate", 0, 1, 2, true},
        {"room3_room4_Gate_In_Gate", -90, 2, 3, false},
        {"room2_room1Gate", -180, 1, 0, true},
    };
    EnterLevel7();
    DismissDialog();
    CameraControl* cam = Level7()->GetCameraControl();
    for (const Case& c : cases) {
        // Puts the player in the starting room without a slide, so the cases do not depend on each
        // other. The yaw is then written straight into the camera control, as the doorway logic
        // reads it from there.
        Level7()->ChangeCurLevelObj(Level7()->AllLevelObjs()[c.from].Get(), CameraMoveEff::None, false);
        SettleCamera();
        cam->curRoateY = c.yaw;
        Level7()->DoInteractObjLogic(c.name);
        EXPECT_EQ(CurRoom(), c.to) << c.name;
        // The slide starts from the side it comes in from: +3 for right to left.
        float x = eng::Camera::main()->transform->localPosition().x;
        EXPECT_EQ(x > 0, c.rightToLeft) << c.name << " at yaw " << c.yaw;
        SettleCamera();
    }
}

TEST_F(Level7CasesTest, LeavingTheLevelWithADoorwayStillWaitingLeavesNoHandlerBehind) {
    InRoom2WithTheRoundPlug();
    PlugIntoBoxA();
    ASSERT_EQ(Level7()->WaitingDoorwayCount(), 1u);
    ASSERT_GE(Waiting(), 1u);
    // Loading another scene tears the level down while its doorway still waits. The expected count
    // is zero and not a baseline, so the start scene must have no listener of its own for this
    // event.
    ASSERT_TRUE(eng::SceneManager::LoadScene("start"));
    harness->Frames(3);
    EXPECT_EQ(Waiting(), 0u);
    // A later camera coming back from a close-up calls nothing of this level.
    EventDispatcher::Instance()->InvokeEvent(EventNameList::CameraResetPosEvent);
    harness->Frames(2);
    EXPECT_EQ(ErrorsContaining("destroyed"), 0);
}

}  // namespace
