// Cases the level suites did not cover: every spark-plug box of level 7 plugged and pulled in turn
// (each box names the gate of its own doorway), and the longest name ending of a level's table
// winning over a shorter one.
#include <gtest/gtest.h>

#include <set>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/interactive/Gate.h"
#include "game/interactive/SparkPlugBox.h"
#include "game/level/CameraControl.h"
#include "game/level/LevelBaseControl.h"
#include "game/level/LevelObjBase.h"
#include "tests/levels/level7_env.h"

using namespace game;

namespace {

class DoorwayBoxTest : public leveltest::Level7Test {};

// Each box, wherever it stands, opens and shuts the far side of its own doorway: a box whose gate
// name is wrong (another doorway's, or none) shows up here by name.
TEST_F(DoorwayBoxTest, EveryDoorwayBoxOpensAndShutsTheFarGateOfItsOwnDoorway) {
    EnterLevel7();
    DismissDialog();
    LevelControl7* level = Level7();
    ASSERT_NE(level, nullptr);
    // The far gate of each near gate, as the doorways pair them.
    struct Pair {
        const char* nearName;
        eng::Ref<Gate>* farGate;
        int room;  // the view the near gate stands in
    };
    const Pair pairs[] = {
        {"room2_room3_Gate1", &level->room3_room2_gate1, 1}, {"room3_room2_Gate1", &level->room2_room3_gate1, 2},
        {"room2_room3_Gate2", &level->room3_room2_gate2, 1}, {"room3_room2_Gate2", &level->room2_room3_gate2, 2},
        {"room3_room4_Gate", &level->room4_room3_gate, 2},   {"room4_room3_Gate", &level->room3_room4_gate, 3},
    };
    std::set<std::string> seen;
    int boxes = 0;
    for (size_t v = 0; v < level->AllLevelObjs().size(); v++) {
        LevelObjBase* view = level->AllLevelObjs()[v].Get();
        ASSERT_NE(view, nullptr);
        for (SparkPlugBox* box : view->gameObject->GetComponentsInChildren<SparkPlugBox>(true)) {
            if (box->GateName.rfind("room", 0) != 0) continue;  // the final lock's boxes name no doorway
            boxes++;
            SCOPED_TRACE(box->transform->GetPath() + " (GateName \"" + box->GateName + "\")");
            const Pair* pair = nullptr;
            for (const Pair& p : pairs)
                if (box->GateName == p.nearName) pair = &p;
            ASSERT_NE(pair, nullptr) << "the box names no doorway's gate";
            EXPECT_EQ(pair->room, static_cast<int>(v)) << "the box stands in another room than its gate";
            EXPECT_TRUE(seen.insert(box->GateName).second) << "two boxes name the same gate";
            Gate* far = pair->farGate->Get();
            ASSERT_NE(far, nullptr);
            level->DoInteractObjLogic(box->GateName + "_Spark_Open");
            EXPECT_TRUE(far->isOpen) << "plugged in, the far side opens at once";
            level->DoInteractObjLogic(box->GateName + "_Spark_Close");
            EXPECT_FALSE(far->isOpen) << "pulled out, it shuts at once";
        }
    }
    EXPECT_EQ(boxes, 6) << "one box on each side of each of the three doorways";
}

// A level's table with two endings that both match a name: the longer one answers it, whichever
// was declared first.
class EndingsLevel : public LevelBaseControl {
public:
    std::string heard;
    explicit EndingsLevel(bool shortFirst) {
        auto shortOne = [this](const std::string& n) { heard = "short " + n; };
        auto longOne = [this](const std::string& n) { heard = "long " + n; };
        if (shortFirst) {
            OnEnding("_Unlock", shortOne);
            OnEnding("_MoveLock_Unlock", longOne);
        } else {
            OnEnding("_MoveLock_Unlock", longOne);
            OnEnding("_Unlock", shortOne);
        }
    }
};

TEST(NameEndingTest, TheLongestMatchingEndingWinsOverAShorterOne) {
    for (bool shortFirst : {true, false}) {
        EndingsLevel level(shortFirst);
        SCOPED_TRACE(shortFirst ? "the short ending declared first" : "the long ending declared first");
        level.DoInteractObjLogic("drawer_MoveLock_Unlock");
        EXPECT_EQ(level.heard, "long drawer_MoveLock_Unlock");
        level.DoInteractObjLogic("wall_Unlock");
        EXPECT_EQ(level.heard, "short wall_Unlock");
        level.heard.clear();
        EXPECT_TRUE(level.DoInteractObjLogic("Unlock")) << "a name that is only an ending's tail answers true";
        EXPECT_EQ(level.heard, "");
    }
}

}  // namespace
