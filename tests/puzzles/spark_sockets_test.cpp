// Spark-plug gate and lock sockets played by taps through the level camera: plugging in,
// pulling out, the door reports, the lock group and broken content.
#include <gtest/gtest.h>

#include "engine/asset/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/data/GamePropConst.h"
#include "game/interactive/FocusParentObj.h"
#include "game/interactive/SparkPlug.h"
#include "game/interactive/SparkPlugBox.h"
#include "game/interactive/SparkPlugLock.h"
#include "game/interactive/SparkPlugLockKey.h"
#include "tests/puzzles/puzzle_env.h"

using game::GamePropConst;
using game::SparkPlug;
using game::SparkPlugBox;
using game::SparkPlugLock;
using game::SparkPlugLockKey;

namespace {

constexpr int CIRCLE = GamePropConst::CIRCLE_SPARK_PLUG;
constexpr int TRAPEZOID = GamePropConst::TRAPEZOID_SPARK_PLUG;
constexpr int CUBE = GamePropConst::CUBE_SPARK_PLUG;
constexpr int DIAMOND = GamePropConst::DIAMOND_SPARK_PLUG;
constexpr const char* OPEN = "room3_room4_Gate_Spark_Open";
constexpr const char* CLOSE = "room3_room4_Gate_Spark_Close";
constexpr const char* UNLOCK = "SparkPlugLock_Spark_Unlock";

// Plays each socket through real taps and reads the outcome from three places: the plug hanging
// under the socket, the inventory count and the reports told to the level.
class SparkTest : public cubestest::PuzzleTest {
protected:
    SparkTest() : PuzzleTest("spark") {}
    void SetUp() override {
        PuzzleTest::SetUp();
        Load("spark_sockets");
        // The camera is at the wall: taps reach the socket and its plug.
        if (auto* wall = Comp<game::FocusParentObj>("gateWall")) wall->isInteractive = true;
    }
    // Gives null when the socket has no sparkPos child, which PlugIn relies on.
    eng::Transform* PosOf(const std::string& socket) {
        eng::GameObject* o = Obj(socket + "/sparkPos");
        return o ? o->transform() : nullptr;
    }
    // A plugged-in plug is the first child of sparkPos. Null means an empty socket, but also a
    // missing sparkPos or a child without a SparkPlug, so tests that need an empty socket check
    // childCount instead.
    SparkPlug* PlugIn(const std::string& socket) {
        eng::Transform* pos = PosOf(socket);
        return pos && pos->childCount() > 0 ? pos->GetChild(0)->gameObject->GetComponent<SparkPlug>() : nullptr;
    }
    // Taps the plug standing in the socket, then lets the removal happen.
    void PullOut(const std::string& socket) {
        SparkPlug* plug = PlugIn(socket);
        ASSERT_NE(plug, nullptr) << socket;
        // The tap goes to the plug's own object, not to the socket path, because the plug handles
        // its removal.
        ASSERT_TRUE(h->TapObject(plug->gameObject)) << socket;
        // The plug is not gone when the tap returns. Two frames let the removal finish, and the
        // prop panel is closed before the test taps again.
        h->Frames(2);
        ClosePropPanel();
    }
    // Asserts only that the tap landed, not that the plug was taken, so it also serves the cases
    // where the socket refuses.
    void PlugInto(const std::string& socket, int id) {
        Hold(id);
        ASSERT_TRUE(Tap(socket)) << socket;
    }
    SparkPlugLock* Group() { return Comp<SparkPlugLock>("SparkPlugLock"); }
    // Sockets count from 1, as in their object names.
    SparkPlugLockKey* Key(int n) { return Comp<SparkPlugLockKey>("SparkPlugLock/socket" + std::to_string(n)); }
};

TEST_F(SparkTest, TheGateSocketsOwnPlugOpensOnceAndPullingItOutClosesOnce) {
    const std::string socket = "gateWall/gateSocket";
    Hold(CUBE);
    // Counted after Hold, so the cube plug is included and a successful plug-in must lower the
    // count by exactly one.
    const size_t held = InventoryCount();
    ASSERT_TRUE(Tap(socket));
    EXPECT_EQ(level->TimesTold(OPEN), 1);
    EXPECT_EQ(InventoryCount(), held - 1);

    SparkPlug* plug = PlugIn(socket);
    ASSERT_NE(plug, nullptr);
    EXPECT_EQ(plug->gamePropId, CUBE);
    // The plug knows the box it stands in, which is how pulling it out can reach the right door.
    EXPECT_EQ(plug->curSparkBox.Get(), Comp<SparkPlugBox>(socket));
    // Zero offset and unit scale relative to sparkPos: the socket decides where the plug sits and
    // how large it looks.
    EXPECT_EQ(plug->transform->localPosition(), eng::Vec3(0));
    EXPECT_EQ(plug->transform->localScale(), eng::Vec3(1));
    // The new plug joins the wall's group, so its taps pass through the wall first.
    EXPECT_EQ(plug->parentInteractive.Get(), Comp<game::FocusParentObj>("gateWall"));

    PullOut(socket);
    EXPECT_EQ(level->TimesTold(CLOSE), 1);
    // Still one from the plug-in, so the removal did not repeat the opening report.
    EXPECT_EQ(level->TimesTold(OPEN), 1);
    // The plug comes back as the same prop that went in, and the inventory returns to its earlier
    // count.
    EXPECT_EQ(level->gotProps.back(), CUBE);
    EXPECT_EQ(PosOf(socket)->childCount(), 0);
    EXPECT_EQ(InventoryCount(), held);
}

TEST_F(SparkTest, AWrongPlugFillsTheGateSocketSilentlyAndMustComeOutBeforeAnotherFits) {
    const std::string socket = "gateWall/gateSocket";
    PlugInto(socket, CIRCLE);
    ASSERT_NE(PlugIn(socket), nullptr);
    EXPECT_EQ(PlugIn(socket)->gamePropId, CIRCLE);

    Hold(CUBE);
    const size_t held = InventoryCount();
    ASSERT_TRUE(Tap(socket));  // full: refused, the cube plug stays selected
    EXPECT_EQ(PlugIn(socket)->gamePropId, CIRCLE);
    EXPECT_EQ(InventoryCount(), held);
    EXPECT_TRUE(level->IsSelectProp(CUBE));

    PullOut(socket);
    // Nothing was opened by the circle plug, so taking it out must not report a closing either.
    EXPECT_EQ(level->TimesTold(OPEN), 0);
    EXPECT_EQ(level->TimesTold(CLOSE), 0);

    PlugInto(socket, CUBE);
    EXPECT_EQ(level->TimesTold(OPEN), 1);
}

TEST_F(SparkTest, SocketsRefuseWhenNothingOrSomethingElseIsSelected) {
    struct Case {
        const char* name;
        int heldId;  // 0 = nothing selected
    };
    // The order matters: nothing in the loop clears the selection, so the empty-handed case has to
    // run before Hold selects the drill.
    const Case cases[] = {{"nothing selected", 0}, {"a drill selected", 39}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.heldId) Hold(c.heldId);
        const size_t held = InventoryCount();
        for (const char* socket : {"gateWall/gateSocket", "SparkPlugLock/socket1"}) {
            ASSERT_TRUE(Tap(socket));
            EXPECT_EQ(PosOf(socket)->childCount(), 0) << socket;
        }
        EXPECT_EQ(InventoryCount(), held);
        // The taps may tell the level other things, so the last report is searched for the part
        // that the open, close and unlock names share.
        EXPECT_TRUE(level->told.empty() ||
                    level->told.back().find("_Spark") == std::string::npos);
    }
}

TEST_F(SparkTest, TheLockGroupIsSolvedByItsLastMatchingPlugAndStaysSolved) {
    PlugInto("SparkPlugLock/socket1", CIRCLE);
    PlugInto("SparkPlugLock/socket2", TRAPEZOID);
    PlugInto("SparkPlugLock/socket3", CUBE);
    // Three matching plugs out of four are not enough; the group waits for the last socket.
    EXPECT_FALSE(Group()->isCorrect);
    EXPECT_EQ(level->TimesTold(UNLOCK), 0);
    PlugInto("SparkPlugLock/socket4", DIAMOND);
    EXPECT_TRUE(Group()->isCorrect);
    EXPECT_EQ(level->TimesTold(UNLOCK), 1);

    // Pulling a plug out does not unsolve it, and the emptied socket takes nothing new.
    PullOut("SparkPlugLock/socket1");
    EXPECT_TRUE(Group()->isCorrect);
    // The key follows what its socket holds now, while the group keeps its solved state. The two
    // may therefore disagree after a plug is pulled out.
    EXPECT_FALSE(Key(1)->IsCorrect());
    PlugInto("SparkPlugLock/socket1", CIRCLE);
    EXPECT_EQ(PosOf("SparkPlugLock/socket1")->childCount(), 0);
    // A refused plug stays selected, which shows that the solved group turned it away rather than
    // using it up.
    EXPECT_TRUE(level->IsSelectProp(CIRCLE));
    EXPECT_EQ(level->TimesTold(UNLOCK), 1);
}

TEST_F(SparkTest, AWrongPlugKeepsTheGroupUnsolvedUntilItIsReplaced) {
    PlugInto("SparkPlugLock/socket1", CIRCLE);
    PlugInto("SparkPlugLock/socket2", TRAPEZOID);
    PlugInto("SparkPlugLock/socket3", CUBE);
    PlugInto("SparkPlugLock/socket4", CIRCLE);  // wrong
    // All four sockets are full here, but the fourth wants the diamond plug, so being full does
    // not count as solved.
    EXPECT_FALSE(Group()->isCorrect);
    EXPECT_FALSE(Key(4)->IsCorrect());

    PullOut("SparkPlugLock/socket4");
    EXPECT_EQ(PosOf("SparkPlugLock/socket4")->childCount(), 0);
    EXPECT_FALSE(Key(4)->IsCorrect());  // reads 0 with the plug gone
    EXPECT_FALSE(Group()->isCorrect);

    PlugInto("SparkPlugLock/socket4", DIAMOND);
    // Sockets one to three were never touched again: replacing the single wrong plug is enough,
    // and the unlock is told once.
    EXPECT_TRUE(Group()->isCorrect);
    EXPECT_EQ(level->TimesTold(UNLOCK), 1);
}

TEST_F(SparkTest, AMissingPlugTemplateRefusesTheSocketAndKeepsThePlugInTheInventory) {
    Hold(TRAPEZOID);
    const size_t held = InventoryCount();
    // Drop the folder that holds the plug templates.
    eng::Resources::SetRoots({ROOMLOCK_TEST_FIXTURES "/puzzles/spark", ROOMLOCK_GEN_ASSET_DIR});
    // A template that was loaded earlier could still come out of the cache, and the missing folder
    // would then go unnoticed.
    eng::Resources::ClearCache();
    ASSERT_TRUE(Tap("SparkPlugLock/socket2"));
    EXPECT_EQ(PosOf("SparkPlugLock/socket2")->childCount(), 0);
    // The prop may leave the inventory only once a plug really stands in the socket. Count and
    // selection both have to be unchanged, or the player would lose a plug that the puzzle needs.
    EXPECT_EQ(InventoryCount(), held);
    EXPECT_TRUE(level->IsSelectProp(TRAPEZOID));
    EXPECT_GE(ErrorsContaining("SparkPlugLock/socket2: no plug template for prop 35"), 1);
}

TEST_F(SparkTest, BrokenSocketsAndGroupsAreContentErrorsNamingTheObject) {
    // These errors are already logged when SetUp has loaded the scene, before any tap. One broken
    // object may give several, as badSocket does for its prop id and its gate name, so each check
    // looks for its own text.
    EXPECT_GE(ErrorsContaining("Room/badSocket: needPropId 12 is not a spark plug"), 1);
    EXPECT_GE(ErrorsContaining("Room/badSocket: no GateName"), 1);
    EXPECT_GE(ErrorsContaining("Room/badGroup: lockKeys[0] names no SparkPlugLockKey"), 1);
    EXPECT_GE(ErrorsContaining("badGroup/loneKey: curNeedPlugId 0 is not a spark plug"), 1);
    EXPECT_GE(ErrorsContaining("badGroup/loneKey: no SparkPlugLock lists this socket"), 1);

    // A group whose list is broken is never solved, whatever its sockets hold.
    PlugInto("badGroup/loneKey", CIRCLE);
    EXPECT_FALSE(Comp<SparkPlugLock>("badGroup")->isCorrect);
    // Any plug fits the broken gate socket; no door report.
    PlugInto("badSocket", CUBE);
    EXPECT_NE(PlugIn("badSocket"), nullptr);
    // The text is the tail of OPEN, which is what would be left of a report with no gate name in
    // front.
    EXPECT_EQ(level->TimesTold("_Spark_Open"), 0);
}

TEST(SparkPlugTemplates, PathsEndInTheIdAndOnlyTheFourPlugsCount) {
    EXPECT_EQ(SparkPlug::TemplatePath(DIAMOND), "Prefabs/SparkPlugs/spark_plug_37");
    // 33 and 38 lie just outside the range at either end, and 0 is the id that an unset field
    // holds.
    for (int id : {33, 34, 35, 36, 37, 38, 0})
        EXPECT_EQ(SparkPlug::IsSparkPlugId(id), id >= 34 && id <= 37) << id;
}

}  // namespace
