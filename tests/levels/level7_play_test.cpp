// Level 7 played headless by taps through the camera and the UI: the whole solution from the
// level's start to the selection with level 8 open, and the doorway cases that matter.
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/serialize/SceneManager.h"
#include "game/core/EventDispatcher.h"
#include "game/data/GamePropConst.h"
#include "game/data/LevelData.h"
#include "game/data/LevelDataManager.h"
#include "game/data/UserDataManager.h"
#include "game/interactive/Gate.h"
#include "game/interactive/MoveObj.h"
#include "game/level/CameraControl.h"
#include "game/ui/SelectLevelPanel.h"
#include "game/ui/SelectLevelUi.h"
#include "game/ui/UIManager.h"
#include "tests/levels/level7_env.h"

using namespace game;
using namespace leveltest;

namespace {

constexpr int C = GamePropConst::CIRCLE_SPARK_PLUG, T = GamePropConst::TRAPEZOID_SPARK_PLUG,
              Q = GamePropConst::CUBE_SPARK_PLUG, D = GamePropConst::DIAMOND_SPARK_PLUG;

std::string Box(int room, int wall, const std::string& gate) { return L7Wall(room, wall) + "sparkBox_" + gate; }
std::string Socket(int room, int wall, const std::string& gate) { return Box(room, wall, gate) + "/SparkPlugBox"; }
std::string PlugAt(int room, int wall, const std::string& gate, int id) {
    return Socket(room, wall, gate) + "/sparkPos/spark_plug_" + std::to_string(id);
}
std::string GatePath(int room, int wall, const std::string& gate) { return L7Wall(room, wall) + gate; }

class Level7PlayTest : public Level7Test {
protected:
    Gate* GateAt(const std::string& path) {
        eng::GameObject* o = eng::GameObject::Find(path);
        return o ? o->GetComponent<Gate>() : nullptr;
    }
    void Walk(const std::string& gatePath, int toRoom) {
        SettleCamera();
        ASSERT_TRUE(Tap(gatePath)) << gatePath;
        SettleCamera();
        ASSERT_EQ(CurRoom(), toRoom) << "through " << gatePath;
    }

    // Room 1: the round plug, the code box, the bookcase, the trapezoid plug.
    void SolveRoom1() {
        TakeMemorials(0);
        Face(0);
        Take(L7Wall(1, 1) + "bookcase_1/book_01_props/Round key");
        ASSERT_TRUE(Tap(L7Wall(1, 2) + "password BOX"));
        const int code[4] = {5, 2, 8, 6};
        for (int w = 0; w < 4; w++)
            for (int i = 0; i < code[w]; i++) {
                ASSERT_TRUE(Tap(L7Wall(1, 2) + "password BOX/wheels/wheel" + std::to_string(w + 1)));
                harness->Seconds(0.35f);
            }
        ASSERT_TRUE(Level7()->isOpenRoom1_room2);
        EXPECT_TRUE(Says("DIALOG_10012")) << LastDialog();
        DismissDialog();
        Back();
        harness->Seconds(1.2f);  // the bookcase slides aside
        Take(L7Wall(1, 1) + "Trapezoidal key");
        Walk(L7Wall(1, 1) + "room1-rom2Gate", 1);
    }

    void PlaySolution() {
        SolveRoom1();
        // Room 2: the round plug opens doorway 1.
        Face(0);
        PlugIn(Box(2, 1, "room2_room3_Gate1"), Socket(2, 1, "room2_room3_Gate1"), C);
        Back();
        DismissDialog();
        harness->Seconds(0.6f);
        Walk(GatePath(2, 1, "room2_room3_Gate1"), 2);
        // Room 3: the cube plug out of the doorway-3 box, the trapezoid opens doorway 2 from here.
        TakeMemorials(2);
        Face(0);
        ASSERT_TRUE(Tap(Box(3, 1, "room3_room4_Gate")));
        Take(PlugAt(3, 1, "room3_room4_Gate", Q));
        Back();
        Face(90);
        PlugIn(Box(3, 3, "room3_room2_Gate2"), Socket(3, 3, "room3_room2_Gate2"), T);
        Back();
        DismissDialog();
        harness->Seconds(0.6f);
        // Back to room 2 through doorway 1 to fetch the round plug; doorway 2 brings us back.
        Walk(GatePath(3, 3, "room3_room2_Gate1"), 1);
        Face(0);
        ASSERT_TRUE(Tap(Box(2, 1, "room2_room3_Gate1")));
        Take(PlugAt(2, 1, "room2_room3_Gate1", C));
        Back();
        DismissDialog();
        Walk(GatePath(2, 1, "room2_room3_Gate2"), 2);
        // Room 3: the round plug opens doorway 3.
        Face(0);
        PlugIn(Box(3, 1, "room3_room4_Gate"), Socket(3, 1, "room3_room4_Gate"), C);
        Back();
        DismissDialog();
        harness->Seconds(0.6f);
        Walk(GatePath(3, 1, "room3_room4_Gate"), 3);
        // Room 4: the slider lock opens the drawer with the diamond plug.
        ASSERT_TRUE(Tap(L7Wall(4, 2) + "MoveLock"));
        const int swaps[3][2] = {{1, 3}, {2, 1}, {2, 4}};
        for (auto& s : swaps) {
            ASSERT_TRUE(Tap(L7Wall(4, 2) + "MoveLock/tile" + std::to_string(s[0])));
            ASSERT_TRUE(Tap(L7Wall(4, 2) + "MoveLock/tile" + std::to_string(s[1])));
            harness->Seconds(0.7f);
        }
        Back();
        harness->Seconds(0.6f);
        Take(L7Wall(4, 2) + "Drawer/chouti/diamond_plug_props");
        TakeMemorials(3);
        // Back through rooms 3 and 2 to room 1.
        Face(90);
        Walk(GatePath(4, 3, "room4_room3_Gate"), 2);
        Walk(GatePath(3, 3, "room3_room2_Gate2"), 1);
        Walk(L7Wall(2, 3) + "room2_room1Gate", 0);
        // The final lock takes the cube and the diamond plugs; the end gates open.
        ASSERT_TRUE(Tap(L7Wall(1, 3) + "SparkPlugLock"));
        SelectProp(Q);
        ASSERT_TRUE(Tap(L7Wall(1, 3) + "SparkPlugLock/socket1"));
        SelectProp(D);
        ASSERT_TRUE(Tap(L7Wall(1, 3) + "SparkPlugLock/socket2"));
        EXPECT_TRUE(Level7()->finalGate1->isOpen);
        EXPECT_TRUE(Level7()->finalGate2->isOpen);
        EXPECT_TRUE(Says("DIALOG_10018")) << LastDialog();
        DismissDialog();
        Back();
        ASSERT_TRUE(Tap(GatePath(1, 3, "endGate1")));
        ASSERT_TRUE(WaitPanel(UIType::CompletePanel, 1));
    }

    void TakeMemorials(int room) {
        if (room == 0) {
            Face(180);
            Take(L7Wall(1, 4) + "compass_props");
        } else if (room == 2) {
            Face(0);
            Take(L7Wall(3, 2) + "map_fragment_props");
        } else if (room == 3) {
            Face(0);
            Take(L7Wall(4, 1) + "toy_soldier_props");
        }
    }
};

TEST_F(Level7PlayTest, TheSolutionByTapsFinishesTheLevelAndStoresItsRecords) {
    EnterLevel7();
    ASSERT_NE(Level7(), nullptr);
    DismissDialog();
    int eyes = UserDataManager::Instance()->CurEyeNum();
    PlaySolution();
    auto record = LevelDataManager::Instance()->allLevelDataList[6];
    EXPECT_TRUE(record->IsHavePass());
    EXPECT_EQ(record->GetCurMostMemorial(), 3);
    EXPECT_NE(record->GetMostSpeed(), "");
    EXPECT_GT(UserDataManager::Instance()->CurEyeNum(), eyes) << "the completion pays eyes";
    EXPECT_TRUE(LevelDataManager::Instance()->allLevelDataList[7]->IsCanPlay());
    EXPECT_EQ(ErrorsContaining("level7"), 0);
    EXPECT_EQ(ErrorsContaining("Level7"), 0);
}

}  // namespace
