// The arrow lock and the slider lock, played by taps through the level camera.
#include <cmath>
#include <string>

#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/interactive/ArrowLock.h"
#include "game/interactive/ArrowLockKey.h"
#include "game/interactive/MoveLock.h"
#include "game/interactive/MoveLockKey.h"
#include "tests/puzzles/puzzle_env.h"

using namespace lockstest;
using namespace game;

namespace {

// Positions and scales match when they lie less than 0.0001 apart, which absorbs the rounding a
// finished animation leaves.
bool Near(eng::Vec3 a, eng::Vec3 b) { return glm::length(a - b) < 1e-4f; }
// The differences of all four channels are added up, alpha included, so four channels each off by
// 0.0003 give 0.0012 and do not match.
bool Near(eng::Color a, eng::Color b) {
    return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) + std::fabs(a.a - b.a) < 1e-3f;
}

// Any letter other than u, b or l falls through to the right key, so a mistyped direction still
// taps something.
const char* KeyOf(char c) {
    switch (c) {
        case 'u': return "arrowLock1/key_up";
        case 'b': return "arrowLock1/key_down";
        case 'l': return "arrowLock1/key_left";
        default: return "arrowLock1/key_right";
    }
}

class LocksArrowTest : public LocksTest {
protected:
    // The base SetUp must run first, because Load needs the harness and the level manager it
    // creates. A failed assertion in SetUp makes gtest skip the test body, so tests may use lock
    // unchecked.
    void SetUp() override {
        LocksTest::SetUp();
        Load("locks_arrow");
        lock = Comp<ArrowLock>("arrowLock1");
        ASSERT_NE(lock, nullptr);
    }
    // Each tap is followed by one frame, so presses arrive one frame apart. The first tap that
    // misses ends the sequence, but only this helper returns, not the test.
    void Press(const std::string& dirs) {
        for (char c : dirs) ASSERT_TRUE(Tap(KeyOf(c))) << c;
    }
    ArrowLock* lock = nullptr;
};

TEST_F(LocksArrowTest, OpensOnThePressThatCompletesTheAnswer) {
    struct Case {
        const char* presses;
        bool opens;
    };
    // The answer is up, up, down.
    const Case cases[] = {
        {"uub", true},   {"lrbluub", true},  // earlier presses do not matter
        {"uuub", true},                      // the answer starts in the tail of a wrong try
        {"uu", false},   {"ubu", false},  {"bbuu", false}, {"", false},
    };
    // Only the last three presses count: "uuub" leaves u, u, b and opens on the fourth press,
    // while "bbuu" leaves b, u, u and stays closed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.presses);
        // Loading again gives each case an unused lock and an empty record, and the lock pointer
        // has to be fetched anew because the old one belongs to the previous load.
        Load("locks_arrow");
        lock = Comp<ArrowLock>("arrowLock1");
        Press(c.presses);
        EXPECT_EQ(lock->isOpen, c.opens);
        EXPECT_EQ(level->TimesTold("arrowLock1_ArrowUnlocked"), c.opens ? 1 : 0);
        if (!c.opens) {
            EXPECT_LE(lock->curInputList.size(), 3u) << "only the latest presses are kept";
        }
    }
}

TEST_F(LocksArrowTest, PressesFlashAndClickAlsoWhenOpen) {
    auto* key = Comp<ArrowLockKey>("arrowLock1/key_up");
    ASSERT_NE(key, nullptr);
    ASSERT_NE(key->curMaterial, nullptr);
    EXPECT_EQ(key->arrowLock.Get(), lock);
    const eng::Color origin = key->oringinColor;
    const eng::Vec3 scale = key->transform->localScale();
    Press("uub");
    ASSERT_TRUE(lock->isOpen);
    // This is a copy, so the later comparison shows whether the extra press changed the list.
    const auto inputs = lock->curInputList;
    // The opening presses must have finished sounding and flashing, or the count of "button"
    // sounds below would include them.
    Seconds(3);
    Press("u");
    EXPECT_EQ(SoundsPlayed("button"), 1);
    Seconds(0.1f);
    // Comparing red with green avoids tying the test to the exact colour at this moment of the
    // flash.
    EXPECT_GT(key->curMaterial->color.r, key->curMaterial->color.g) << "red at the top of the flash";
    EXPECT_LT(key->transform->localScale().x, scale.x) << "the button dips as well";
    Seconds(0.3f);
    EXPECT_TRUE(Near(key->curMaterial->color, origin));
    EXPECT_TRUE(Near(key->transform->localScale(), scale));
    EXPECT_EQ(lock->curInputList, inputs) << "an open lock takes no more input";
    EXPECT_EQ(level->TimesTold("arrowLock1_ArrowUnlocked"), 1);
}

TEST_F(LocksArrowTest, QuickPressesRestartTheFlash) {
    auto* key = Comp<ArrowLockKey>("arrowLock1/key_left");
    const eng::Color origin = key->oringinColor;
    // The taps are a frame apart, so the second and third land while a flash is still running. If
    // a restart took the half-red colour as its resting colour, the key would not come back to
    // origin.
    Press("lll");
    Seconds(0.3f);
    EXPECT_TRUE(Near(key->curMaterial->color, origin));
}

TEST_F(LocksArrowTest, EmptyAnswerIsAContentError) {
    auto* empty = Comp<ArrowLock>("arrowLock_empty");
    // The direction is fed straight to the lock, without a key or a tap.
    empty->InputDir(ArrowDirEnum::up);
    EXPECT_FALSE(empty->isOpen);
    // The error list reaches back to the scene load, so this allows one message in total for load
    // and press together.
    EXPECT_EQ(ErrorsContaining("arrowLock_empty"), 1);
    EXPECT_TRUE(level->told.empty());
}

class LocksSliderTest : public LocksTest {
protected:
    void SetUp() override {
        LocksTest::SetUp();
        Load("locks_slider");
        lock = Comp<MoveLock>("MoveLock");
        ASSERT_NE(lock, nullptr);
    }
    // Tile names count from 1 but slots count from 0: tile1 starts in slot 0 and tile4 in slot 3.
    MoveLockKey* Tile(int i) { return Comp<MoveLockKey>("MoveLock/tile" + std::to_string(i)); }
    bool TapTile(int i) { return Tap("MoveLock/tile" + std::to_string(i)); }
    // World position of a slot; the index is not checked, so it must be below curAllPoses.size().
    eng::Vec3 SlotPos(int i) { return lock->curAllPoses[i]->position(); }
    MoveLock* lock = nullptr;
};

TEST_F(LocksSliderTest, PickUpAndPutDown) {
    ASSERT_EQ(lock->curAllMoveLockKeys.size(), 4u);
    ASSERT_EQ(lock->curAllPoses.size(), 4u);
    MoveLockKey* t1 = Tile(1);
    const eng::Vec3 scale = t1->transform->localScale();
    ASSERT_TRUE(TapTile(1));
    EXPECT_EQ(lock->curSelectKey.Get(), t1);
    EXPECT_TRUE(Near(t1->curMaterial->color, eng::Color(1, 0, 0, 1)));
    EXPECT_GT(t1->transform->localScale().x, scale.x) << "the pick shows without colour too";
    // A second tap on the picked tile cancels the pick instead of starting a swap, so no "move"
    // sound is expected.
    ASSERT_TRUE(TapTile(1));
    EXPECT_EQ(lock->curSelectKey.Get(), nullptr);
    EXPECT_TRUE(Near(t1->curMaterial->color, t1->originColor));
    EXPECT_TRUE(Near(t1->transform->localScale(), scale));
    EXPECT_EQ(SoundsPlayed("move"), 0);
}

TEST_F(LocksSliderTest, SwapSolvesAfterTheAnimation) {
    // The slot positions are read before the swap, to compare with where the tiles come to rest.
    const eng::Vec3 slot0 = SlotPos(0), slot1 = SlotPos(1);
    ASSERT_TRUE(TapTile(1));
    ASSERT_TRUE(TapTile(2));
    EXPECT_EQ(SoundsPlayed("move"), 1);
    EXPECT_EQ(Tile(1)->curPosIndex, 1) << "indices change at once";
    EXPECT_EQ(Tile(2)->curPosIndex, 0);
    EXPECT_TRUE(lock->IsPlayingTween());
    EXPECT_FALSE(lock->isCorrect) << "not before the swap ends";
    // The tap itself lands, so Tap returns true; it is the lock that declines to pick the tile
    // while the swap is running.
    ASSERT_TRUE(TapTile(3));
    EXPECT_NE(lock->curSelectKey.Get(), Tile(3)) << "taps during a swap are ignored";
    // Long enough for the swap to finish; only then does the lock judge the order and tell the
    // level.
    Seconds(0.6f);
    EXPECT_FALSE(lock->IsPlayingTween());
    EXPECT_TRUE(Near(Tile(1)->transform->position(), slot1));
    EXPECT_TRUE(Near(Tile(2)->transform->position(), slot0));
    EXPECT_TRUE(Near(Tile(1)->curMaterial->color, Tile(1)->originColor));
    EXPECT_EQ(lock->curSelectKey.Get(), nullptr);
    EXPECT_TRUE(lock->isCorrect);
    EXPECT_EQ(level->TimesTold("MoveLock_MoveLock_Unlock"), 1);
    ASSERT_TRUE(TapTile(3));
    EXPECT_EQ(lock->curSelectKey.Get(), nullptr) << "a solved lock ignores taps";
}

TEST_F(LocksSliderTest, WrongSwapLeavesItClosedAndReady) {
    ASSERT_TRUE(TapTile(3));
    ASSERT_TRUE(TapTile(4));
    // Tiles 3 and 4 trade slots 2 and 3, which is not the answer, so the lock must drop its pick
    // and accept taps again.
    Seconds(0.6f);
    EXPECT_FALSE(lock->isCorrect);
    EXPECT_EQ(lock->curSelectKey.Get(), nullptr);
    EXPECT_EQ(Tile(3)->curPosIndex, 3);
    EXPECT_EQ(Tile(4)->curPosIndex, 2);
    EXPECT_TRUE(level->told.empty());
    // Swap back and then the right pair.
    ASSERT_TRUE(TapTile(4));
    ASSERT_TRUE(TapTile(3));
    Seconds(0.6f);
    // The winning pair is picked in the opposite order to SwapSolvesAfterTheAnimation, which shows
    // that the order of the two taps does not matter. Each swap is waited out first, since taps
    // during one are ignored.
    ASSERT_TRUE(TapTile(2));
    ASSERT_TRUE(TapTile(1));
    Seconds(0.6f);
    EXPECT_TRUE(lock->isCorrect);
}

TEST_F(LocksSliderTest, LongAnswerIsAContentError) {
    // Checked before any input, so this error must come from loading the scene.
    EXPECT_EQ(ErrorsContaining("correctIndex has 3 entries for 2 tiles"), 1);
    auto* a = Comp<MoveLockKey>("MoveLock_long/w1");
    auto* b = Comp<MoveLockKey>("MoveLock_long/w2");
    auto* longLock = Comp<MoveLock>("MoveLock_long");
    // The tiles are driven directly rather than through the camera; the first call picks w1 and
    // the second asks for the swap.
    a->InteractiveLogic();
    b->InteractiveLogic();  // no slots: refused with an error, tiles stay
    Seconds(0.6f);
    EXPECT_FALSE(longLock->isCorrect);
    EXPECT_EQ(a->curPosIndex, 0);
    EXPECT_EQ(ErrorsContaining("no slot for index"), 1);
}

}  // namespace
