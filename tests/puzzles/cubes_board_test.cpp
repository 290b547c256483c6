// The sliding-cube board played by taps through the level camera: selection, arrows, refused
// and allowed slides, the solving slide, and broken boards.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/render/Material.h"
#include "engine/tween/Tween.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/interactive/MoveCube.h"
#include "game/interactive/MoveCubeDir.h"
#include "game/interactive/MoveCubeLock.h"
#include "tests/puzzles/puzzle_env.h"

using game::MoveCube;
using game::MoveCubeDir;
using game::MoveCubeLock;
using game::MoveCubePos;

namespace {

// What a solved board tells the level: the name of the board's object, then "_MoveCubeUnlock". The
// board named OriginBoard below tells its own name in the same way.
constexpr const char* UNLOCK = "MoveCubeLock_MoveCubeUnlock";

// Plays a board by taps on objects found by path and reads the result from the components. The
// helpers look under an object named MoveCubeLock; tests of boards with other names spell out the
// paths themselves.
class CubesTest : public cubestest::PuzzleTest {
protected:
    CubesTest() : PuzzleTest("cubes") {}
    void LoadBoard() { Load("cubes_board"); }
    // Looked up on every call, so it stays right after a test has loaded the board again.
    MoveCubeLock* Board() { return Comp<MoveCubeLock>("MoveCubeLock"); }
    MoveCube* Cube(const std::string& name) { return Comp<MoveCube>("MoveCubeLock/" + name); }
    // Taps an arrow and lets the slide finish.
    void Press(const std::string& arrow) {
        // An ASSERT in a helper leaves only the helper: the test goes on after a missed tap and
        // fails further down as well.
        ASSERT_TRUE(Tap("MoveCubeLock/" + arrow)) << arrow;
        // Longer than one slide takes, so the next arrow is not ignored for coming during a
        // movement.
        h->Seconds(0.4f);
    }
    // Where a block covering these cells stands: its marker, or the midpoint of two.
    eng::Vec3 StandOf(const std::vector<MoveCubePos>& cells) {
        // A block on (2, 1) and (2, 2) stands halfway between the two markers; a single cell gives
        // its marker itself. The list must not be empty, as the sum is divided by its size.
        eng::Vec3 sum{0};
        for (const MoveCubePos& c : cells) sum += Board()->GetPos(c.Row, c.col);
        return sum / static_cast<float>(cells.size());
    }
    void ExpectAt(const std::string& cube, const std::vector<MoveCubePos>& cells) {
        MoveCube* c = Cube(cube);
        ASSERT_NE(c, nullptr);
        // Checks the cells the board reckons with, in the block's own order, and then that the
        // block really stands there. Either could go wrong without the other.
        EXPECT_EQ(c->curMoveCubePos, cells) << cube;
        EXPECT_LT(glm::distance(c->transform->position(), StandOf(cells)), 1e-4f) << cube;
    }
};

TEST_F(CubesTest, TappingBlocksSelectsOneAtATimeWithColourAndGlowAndTappingAgainDeselects) {
    LoadBoard();
    MoveCube* a = Cube("cube_a");
    MoveCube* b = Cube("cube_b");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(a->curMaterial, nullptr);
    // Copied before the first tap, so that deselecting can be compared with the untouched look.
    const eng::Color aOrigin = a->curMaterial->color;
    const eng::Color aGlowOff = a->curMaterial->emissive;

    ASSERT_TRUE(Tap("MoveCubeLock/cube_a"));
    EXPECT_EQ(Board()->curSelectCube.Get(), a);
    EXPECT_EQ(a->curMaterial->color, a->selectColor);
    EXPECT_GT(a->curMaterial->emissive.r, aGlowOff.r);  // brighter, not only another hue

    ASSERT_TRUE(Tap("MoveCubeLock/cube_b"));
    EXPECT_EQ(Board()->curSelectCube.Get(), b);
    // Selecting another block must give back both the colour and the glow of the first.
    EXPECT_EQ(a->curMaterial->color, aOrigin);
    EXPECT_EQ(a->curMaterial->emissive, aGlowOff);
    EXPECT_EQ(b->curMaterial->color, b->selectColor);

    ASSERT_TRUE(Tap("MoveCubeLock/cube_b"));
    // A tap on the selected block clears the selection instead of choosing it again.
    EXPECT_EQ(Board()->curSelectCube.Get(), nullptr);
    EXPECT_EQ(b->curMaterial->color, b->originMaterialColor);
}

TEST_F(CubesTest, ArrowWithNoBlockSelectedClicksAndFlashesButMovesNothing) {
    LoadBoard();
    MoveCubeDir* right = Comp<MoveCubeDir>("MoveCubeLock/dir_right");
    ASSERT_NE(right, nullptr);
    ASSERT_NE(right->curMaterial, nullptr);
    // Both are taken before the tap: the arrow has to come back to this scale, and the block must
    // not leave its place.
    const eng::Vec3 scale = right->transform->localScale();
    const eng::Vec3 aAt = Cube("cube_a")->transform->position();

    ASSERT_TRUE(Tap("MoveCubeLock/dir_right"));
    ASSERT_NE(right->colorTween, nullptr);
    EXPECT_TRUE(right->colorTween->IsActive());
    // A moment inside the flash, while the colour is off its origin and the arrow is still small.
    h->Seconds(0.05f);
    // Red minus green measures the redness: a flash that only brightened all channels alike would
    // leave the difference as it was and fail here.
    EXPECT_GT(right->curMaterial->color.r - right->curMaterial->color.g,
              right->oringinColor.r - right->oringinColor.g);  // redder
    EXPECT_LT(right->transform->localScale().x, scale.x);     // and pressed in
    h->Seconds(0.4f);
    EXPECT_LT(glm::distance(right->curMaterial->color.ToVec4(), right->oringinColor.ToVec4()), 1e-3f);
    EXPECT_LT(glm::distance(right->transform->localScale(), scale), 1e-4f);
    // Compared exactly, with no tolerance, since a refused press may not shift the block at all.
    EXPECT_EQ(Cube("cube_a")->transform->position(), aAt);
    EXPECT_FALSE(Board()->isMoving);
    ExpectAt("cube_a", {{1, 1}});
}

// One block, the arrows pressed in order, where it ends. pos14 is a wall in the fixture.
struct SlideCase {
    const char* name;
    const char* cube;
    std::vector<const char*> arrows;
    std::vector<MoveCubePos> cells;
};

TEST_F(CubesTest, SlidesAreRefusedOffTheBoardIntoWallsAndIntoOtherBlocksAndAllowedOtherwise) {
    // Cells are (row, column), counted from 1 to 4. At the start cube_a is on (1, 1), cube_b on
    // (2, 1) and (2, 2), cube_c on (3, 3) and (4, 3). A block's own cells do not stop it: cube_b
    // slides right onto (2, 2), which it already holds. Every cell it would cover has to be free:
    // cube_b cannot go up, because cube_a holds (1, 1) although (1, 2) is empty.
    const std::vector<SlideCase> cases = {
        {"off the top", "cube_a", {"dir_up"}, {{1, 1}}},
        {"off the left", "cube_a", {"dir_left"}, {{1, 1}}},
        {"into a two-cell block", "cube_a", {"dir_down"}, {{1, 1}}},
        {"into a missing cell", "cube_a", {"dir_right", "dir_right", "dir_right"}, {{1, 3}}},
        {"two-cell along its length", "cube_b", {"dir_right"}, {{2, 2}, {2, 3}}},
        {"two-cell across, both cells free", "cube_b", {"dir_down"}, {{3, 1}, {3, 2}}},
        {"two-cell across, one cell blocked", "cube_b", {"dir_up"}, {{2, 1}, {2, 2}}},
        {"upright block along its length", "cube_c", {"dir_up"}, {{2, 3}, {3, 3}}},
        {"upright block into the bottom edge", "cube_c", {"dir_down"}, {{3, 3}, {4, 3}}},
        {"upright block into another's cell", "cube_c", {"dir_up", "dir_left"}, {{2, 3}, {3, 3}}},
    };
    for (const SlideCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Loaded anew for each case, so every one starts from the same places with nothing
        // selected, and the tap below selects rather than deselects.
        LoadBoard();
        ASSERT_TRUE(Tap(std::string("MoveCubeLock/") + c.cube));
        for (const char* arrow : c.arrows) Press(arrow);
        ExpectAt(c.cube, c.cells);
        EXPECT_EQ(level->TimesTold(UNLOCK), 0);
    }
}

TEST_F(CubesTest, RefusedSlideIsAllowedOnceTheWayIsFreeAndTheTargetCellSolvesOnce) {
    LoadBoard();
    ASSERT_TRUE(Tap("MoveCubeLock/cube_a"));
    // cube_b holds (2, 1), so the way down is shut.
    Press("dir_down");
    ExpectAt("cube_a", {{1, 1}});

    ASSERT_TRUE(Tap("MoveCubeLock/cube_b"));
    // cube_b moves to (2, 2) and (2, 3), which frees (2, 1) for cube_a.
    Press("dir_right");
    ASSERT_TRUE(Tap("MoveCubeLock/cube_a"));
    Press("dir_down");
    ExpectAt("cube_a", {{2, 1}});
    // Now on (3, 1), one cell above its target (4, 1), so the board is not solved yet.
    Press("dir_down");
    EXPECT_FALSE(Board()->isFinish);
    EXPECT_EQ(level->TimesTold(UNLOCK), 0);

    // Tapped without Press, which would wait for the slide to end, so that the board can be looked
    // at halfway.
    ASSERT_TRUE(Tap("MoveCubeLock/dir_down"));
    h->Seconds(0.1f);
    EXPECT_TRUE(Board()->isMoving);
    EXPECT_EQ(level->TimesTold(UNLOCK), 0);  // only once the slide completes
    // Together with the 0.1 above this makes the same 0.4 seconds as Press.
    h->Seconds(0.3f);
    ExpectAt("cube_a", {{4, 1}});
    EXPECT_TRUE(Board()->isFinish);
    EXPECT_FALSE(Board()->isMoving);
    EXPECT_EQ(level->TimesTold(UNLOCK), 1);

    // Solved for good: arrows do nothing, selection still answers.
    Press("dir_up");
    // The cell above, (3, 1), is empty and cube_a is still selected, so only the solved state can
    // have refused this slide.
    ExpectAt("cube_a", {{4, 1}});
    ASSERT_TRUE(Tap("MoveCubeLock/cube_c"));
    EXPECT_EQ(Board()->curSelectCube.Get(), Cube("cube_c"));
    Press("dir_up");
    ExpectAt("cube_c", {{3, 3}, {4, 3}});
    // Still one: nothing pressed after the solution tells the level again.
    EXPECT_EQ(level->TimesTold(UNLOCK), 1);
}

TEST_F(CubesTest, ArrowsPressedDuringASlideAreIgnored) {
    LoadBoard();
    ASSERT_TRUE(Tap("MoveCubeLock/cube_a"));
    ASSERT_TRUE(Tap("MoveCubeLock/dir_right"));
    EXPECT_TRUE(Board()->isMoving);
    ASSERT_TRUE(Tap("MoveCubeLock/dir_right"));
    h->Seconds(0.5f);
    // The second press is dropped, not kept for later. (1, 3) is free, so a kept press would have
    // carried the block on to it.
    ExpectAt("cube_a", {{1, 2}});
}

TEST_F(CubesTest, TwoCellBlockOnItsOwnEndPosNeverSolves) {
    LoadBoard();  // the fixture gives cube_b the end cell (2, 3)
    // Makes sure the fixture still sets this cell; without it the test would pass while checking
    // nothing.
    ASSERT_EQ(Cube("cube_b")->endPos, MoveCubePos(2, 3));
    ASSERT_TRUE(Tap("MoveCubeLock/cube_b"));
    Press("dir_right");  // covers (2, 2) and (2, 3)
    // The end cell has now been under the block's second cell and under its first, and neither may
    // solve the board.
    Press("dir_right");  // covers (2, 3) and (2, 4)
    ExpectAt("cube_b", {{2, 3}, {2, 4}});
    EXPECT_FALSE(Board()->isFinish);
    EXPECT_EQ(level->TimesTold(UNLOCK), 0);
}

// A block given no end cell has (0, 0) as its end. On this board that is a real cell, so reaching
// it counts as solving.
TEST_F(CubesTest, OneCellBlockWithoutEndPosSolvesOnRowZeroColumnZero) {
    Load("cubes_origin");
    MoveCubeLock* board = Comp<MoveCubeLock>("OriginBoard");
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(Tap("OriginBoard/block"));
    ASSERT_TRUE(Tap("OriginBoard/left"));
    h->Seconds(0.4f);
    EXPECT_EQ(Comp<MoveCube>("OriginBoard/block")->curMoveCubePos, std::vector<MoveCubePos>{MoveCubePos(0, 0)});
    EXPECT_TRUE(board->isFinish);
    EXPECT_EQ(level->TimesTold("OriginBoard_MoveCubeUnlock"), 1);
}

TEST_F(CubesTest, BrokenBoardsAreContentErrorsNamingTheObjectAndTapsDoNothing) {
    Load("cubes_broken");
    // At least one, because the same fault may be reported more than once.
    EXPECT_GE(ErrorsContaining("NoPoses: no child \"poses\""), 1);
    EXPECT_GE(ErrorsContaining("NoPoses/big: a block covers one cell or two"), 1);
    EXPECT_GE(ErrorsContaining("strayCube: no MoveCubeLock"), 1);
    EXPECT_GE(ErrorsContaining("strayArrow: no MoveCubeLock"), 1);

    MoveCube* big = Comp<MoveCube>("NoPoses/big");
    // The faulty block is still created, so a tap can land on it. It then has to do nothing, as
    // there are no markers to slide between.
    ASSERT_NE(big, nullptr);
    const eng::Vec3 at = big->transform->position();
    ASSERT_TRUE(Tap("NoPoses/big"));
    ASSERT_TRUE(Tap("NoPoses/down"));
    h->Seconds(0.4f);
    EXPECT_EQ(big->transform->position(), at);
    // A cube and an arrow without a board have nobody to report to; their taps must still land and
    // pass without effect.
    EXPECT_TRUE(Tap("strayCube"));
    EXPECT_TRUE(Tap("strayArrow"));
    h->Seconds(0.4f);
    // No message of any kind reached the level, not merely no unlock.
    EXPECT_TRUE(level->told.empty());
}

TEST(MoveCubeLockCells, ShiftsFollowRowsDownAndColumnsRight) {
    using game::MoveCubeDirEnum;
    struct Case {
        MoveCubeDirEnum dir;
        MoveCubePos to;
    };
    // From (2, 2), up takes one from the row and gives (1, 2), while right adds one to the column
    // and gives (2, 3).
    const Case cases[] = {{MoveCubeDirEnum::up, {1, 2}},
                          {MoveCubeDirEnum::bottom, {3, 2}},
                          {MoveCubeDirEnum::left, {2, 1}},
                          {MoveCubeDirEnum::right, {2, 3}}};
    for (const Case& c : cases) EXPECT_EQ(MoveCubeLock::ShiftPos({2, 2}, c.dir), c.to) << static_cast<int>(c.dir);
}

}  // namespace

namespace {

// The shipped board as a level places it, with nothing overridden.
TEST_F(CubesTest, TheShippedBoardIsWiredAndItsRedBlockSolvesItOnTheMarkedCorner) {
    Load("cubes_prefab");
    ASSERT_NE(Board(), nullptr);
    // A block missing from this list would not be reckoned with when others slide.
    EXPECT_EQ(Board()->curAllCube.size(), 3u);
    struct Arrow {
        const char* name;
        game::MoveCubeDirEnum dir;
    };
    // The down arrow's direction is called bottom in the enum, so the object names and the enum
    // values are paired by hand.
    for (const Arrow& a : {Arrow{"dir_up", game::MoveCubeDirEnum::up}, Arrow{"dir_down", game::MoveCubeDirEnum::bottom},
                           Arrow{"dir_left", game::MoveCubeDirEnum::left},
                           Arrow{"dir_right", game::MoveCubeDirEnum::right}}) {
        MoveCubeDir* d = Comp<MoveCubeDir>(std::string("MoveCubeLock/") + a.name);
        ASSERT_NE(d, nullptr) << a.name;
        EXPECT_EQ(d->curDir, a.dir) << a.name;
        // An arrow works only through the board it refers to, so each has to hold this very one.
        EXPECT_EQ(d->moveCubeLock.Get(), Board()) << a.name;
    }
    // The shipped board's target differs from the fixture's, where cube_a solves on (4, 1).
    EXPECT_EQ(Cube("cube_a")->endPos, MoveCubePos(4, 4));

    ASSERT_TRUE(Tap("MoveCubeLock/cube_a"));
    // Each press moves the block one cell at most: first along the row, then down the column. The
    // order matters, since other blocks may stand in the way of another route.
    for (const char* arrow : {"dir_right", "dir_right", "dir_right", "dir_down", "dir_down", "dir_down"}) Press(arrow);
    ExpectAt("cube_a", {{4, 4}});
    EXPECT_EQ(level->TimesTold(UNLOCK), 1);
}

}  // namespace
