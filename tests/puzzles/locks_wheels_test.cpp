// The combination box and the combination padlock, turned by taps through the level camera.
#include <cmath>
#include <string>

#include "engine/math/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/interactive/PasswordBox.h"
#include "game/interactive/PasswordBoxKey.h"
#include "game/interactive/PhysPassKey.h"
#include "game/interactive/PhysPassLock.h"
#include "tests/puzzles/puzzle_env.h"

using namespace lockstest;
using namespace game;

namespace {

// Seconds to let pass after a tap. With a shorter wait the wheel would still be turning and would
// ignore the next tap.
constexpr float TURN = 0.35f;  // a little more than one turn

bool SameRotation(eng::Quat a, eng::Quat b) { return std::fabs(glm::dot(a, b)) > 0.9999f; }

class LocksBoxTest : public LocksTest {
protected:
    void SetUp() override {
        LocksTest::SetUp();
        Load("locks_box");
        box = Comp<PasswordBox>("box");
        ASSERT_NE(box, nullptr);
    }
    PasswordBoxKey* Wheel(int i) { return Comp<PasswordBoxKey>("box/wheels/wheel" + std::to_string(i)); }
    // Waits out a full turn after each tap, since a wheel ignores taps while it moves. A failed
    // ASSERT here leaves this helper, not the test that called it.
    void TapWheel(int i, int times = 1) {
        for (int n = 0; n < times; ++n) {
            ASSERT_TRUE(Tap("box/wheels/wheel" + std::to_string(i)));
            Seconds(TURN);
        }
    }
    PasswordBox* box = nullptr;
};

TEST_F(LocksBoxTest, WheelsAreFoundInOrderAndStepAsTheAngleSays) {
    ASSERT_EQ(box->curAllPassKey.size(), 4u);
    for (int i = 1; i <= 4; ++i) {
        // Wheel names count from 1 and the list from 0. The order matters because the answer is
        // compared wheel by wheel.
        EXPECT_EQ(box->curAllPassKey[i - 1].Get(), Wheel(i));
        EXPECT_EQ(Wheel(i)->curPasswordBox.Get(), box);
        // The last index, not the number of positions: steps of 36 degrees give 360 / 36 = 10
        // positions, numbered 0 to 9.
        EXPECT_EQ(Wheel(i)->rotateTotalIndex, 9);
    }
}

TEST_F(LocksBoxTest, AnimatedTurnGoesAgainstTheStepAndChecksWhenItEnds) {
    PasswordBoxKey* w = Wheel(1);
    ASSERT_TRUE(Tap("box/wheels/wheel1"));
    EXPECT_EQ(w->curRotateIndex, 1) << "the index moves at once";
    EXPECT_EQ(SoundsPlayed("physPassLock"), 1);
    ASSERT_TRUE(Tap("box/wheels/wheel1"));
    EXPECT_EQ(w->curRotateIndex, 1) << "a tap while turning is ignored";
    EXPECT_EQ(SoundsPlayed("physPassLock"), 1) << "and makes no sound";
    Seconds(TURN);
    // The index went up from 0 to 1 while the angle went down from 0 to -36.
    EXPECT_TRUE(SameRotation(w->transform->localRotation(), eng::math::Euler(eng::Vec3(-36, 0, 0))));
    EXPECT_FALSE(box->isOpen);
    // Wheels 1 and 2 at index 1, with 3 and 4 left at 0, form the answer. This tap completes it in
    // the indices, yet the box waits for the animation.
    ASSERT_TRUE(Tap("box/wheels/wheel2"));
    EXPECT_FALSE(box->isOpen) << "solved only when the turn ends";
    Seconds(TURN);
    EXPECT_TRUE(box->isOpen);
    EXPECT_EQ(level->TimesTold("box_UnLock"), 1);
    // Open: the wheels refuse, silently.
    Seconds(3);
    // The tap still lands, so Tap returns true; the refusal shows in the index and in the missing
    // sound. The three seconds before it give the sounds of earlier taps time to end.
    ASSERT_TRUE(Tap("box/wheels/wheel3"));
    EXPECT_EQ(Wheel(3)->curRotateIndex, 0);
    EXPECT_EQ(SoundsPlayed("physPassLock"), 0);
}

TEST_F(LocksBoxTest, TenStepsComeFullCircle) {
    PasswordBoxKey* w = Wheel(3);
    const eng::Quat start = w->transform->localRotation();
    // Ten steps of 36 degrees make 360: the index climbs to 9 and wraps to 0 on the tenth tap. The
    // box stays shut because wheels 1 and 2 have not moved.
    TapWheel(3, 10);
    EXPECT_EQ(w->curRotateIndex, 0);
    EXPECT_TRUE(SameRotation(w->transform->localRotation(), start));
    EXPECT_FALSE(box->isOpen);
}

TEST_F(LocksBoxTest, TwoQuickTurnsReportOnEachCompletion) {
    ASSERT_TRUE(Tap("box/wheels/wheel1"));
    ASSERT_TRUE(Tap("box/wheels/wheel2"));
    Seconds(TURN);
    EXPECT_TRUE(box->isOpen);
    // Both indices are already right when the first turn ends, so that check succeeds, and the end
    // of the second turn succeeds again. The level is therefore told twice for one opening.
    EXPECT_EQ(level->TimesTold("box_UnLock"), 2);
}

TEST_F(LocksBoxTest, AnswersThatDoNotFitTheWheelsAreContentErrors) {
    for (const char* name : {"box_short", "box_many", "box_badstep"}) {
        SCOPED_TRACE(name);
        // Exactly one error per box, logged while the fixture loaded the scene.
        EXPECT_EQ(ErrorsContaining(name), 1);
    }
    auto* shortBox = Comp<PasswordBox>("box_short");
    // Called directly, without the camera. A wheel of a box with an unusable answer still steps;
    // what the box refuses is to open.
    Comp<PasswordBoxKey>("box_short/wheels/w1")->InteractiveLogic();
    EXPECT_EQ(Comp<PasswordBoxKey>("box_short/wheels/w1")->curRotateIndex, 1);
    shortBox->CheckPassWord();
    EXPECT_FALSE(shortBox->isOpen);
    auto* many = Comp<PasswordBox>("box_many");
    many->CheckPassWord();
    EXPECT_FALSE(many->isOpen);
    auto* bad = Comp<PasswordBoxKey>("box_badstep/wheels/w1");
    // A wheel with a bad step neither moves its index nor starts a turn, even after the wait
    // below.
    EXPECT_FALSE(bad->InteractiveLogic());
    Seconds(TURN);
    EXPECT_EQ(bad->curRotateIndex, 0);
    EXPECT_TRUE(level->told.empty());
}

TEST_F(LocksBoxTest, WheelOnBothAxesEndsUpTurningAboutYOnly) {
    auto* w = Comp<PasswordBoxKey>("box_xy/wheels/w1");
    ASSERT_NE(w, nullptr);
    // Last index 3 means four positions, so one step is 90 degrees.
    EXPECT_EQ(w->rotateTotalIndex, 3);
    w->InteractiveLogic();
    Seconds(TURN);
    EXPECT_TRUE(SameRotation(w->transform->localRotation(), eng::math::Euler(eng::Vec3(0, -90, 0))));
    // The X snap clears the Y turn, so each step starts again from zero; the index still counts.
    for (int i = 0; i < 2; ++i) {
        w->InteractiveLogic();
        Seconds(TURN);
    }
    // Three steps added up would stand at -270 degrees, but the wheel is at -90 again. The index
    // is what counts towards the answer, so it may not be worked out from the rotation.
    EXPECT_EQ(w->curRotateIndex, 3);
    EXPECT_TRUE(SameRotation(w->transform->localRotation(), eng::math::Euler(eng::Vec3(0, -90, 0))));
    EXPECT_EQ(level->TimesTold("box_xy_UnLock"), 1);
}

// Taps given to wheel 1 and then wheel 2, and whether the box should be open afterwards.
struct InstantCase {
    int firstTaps, secondTaps;
    bool opens;
};

TEST_F(LocksBoxTest, InstantWheelsAcceptAnyOfTheirPositions) {
    // Wheel 1 is right at index 2 or 4 and wheel 2 at index 1. Twelve taps wrap round the ten
    // positions, 12 - 10 = 2, so they count as two.
    const InstantCase cases[] = {{2, 1, true}, {4, 1, true}, {3, 1, false}, {2, 0, false}, {12, 1, true}};
    for (const InstantCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.firstTaps << " and " << c.secondTaps);
        // A fresh load puts the wheels back to 0 for each case. The box must be looked up again,
        // as the old pointer belongs to the scene just replaced.
        Load("locks_box_instant");
        box = Comp<PasswordBox>("box");
        for (int n = 0; n < c.firstTaps && !box->isOpen; ++n) ASSERT_TRUE(Tap("box/wheels/wheel1"));
        for (int n = 0; n < c.secondTaps; ++n) ASSERT_TRUE(Tap("box/wheels/wheel2"));
        EXPECT_EQ(box->isOpen, c.opens) << "no waiting: instant wheels check on the tap";
        EXPECT_EQ(level->TimesTold("box_UnLock"), c.opens ? 1 : 0);
    }
    // Each instant tap turns the wheel by the step itself.
    Load("locks_box_instant");
    PasswordBoxKey* w = Wheel(1);
    const eng::Quat start = w->transform->localRotation();
    ASSERT_TRUE(Tap("box/wheels/wheel1"));
    // The step multiplies on the right, so it turns the wheel about its own axis whatever rotation
    // it started with.
    EXPECT_TRUE(SameRotation(w->transform->localRotation(), start * eng::math::Euler(eng::Vec3(-36, 0, 0))));
}

class LocksPadlockTest : public LocksTest {
protected:
    void SetUp() override {
        LocksTest::SetUp();
        Load("locks_padlock");
        lock = Comp<PhysPassLock>("padlock");
        ASSERT_NE(lock, nullptr);
    }
    PhysPassKey* Wheel(int i) { return Comp<PhysPassKey>("padlock/wheels/wheel" + std::to_string(i)); }
    void TapWheel(int i, int times = 1) {
        for (int n = 0; n < times; ++n) {
            ASSERT_TRUE(Tap("padlock/wheels/wheel" + std::to_string(i)));
            Seconds(TURN);
        }
    }
    PhysPassLock* lock = nullptr;
};

TEST_F(LocksPadlockTest, RightPositionsOpenAfterTheLastTurn) {
    ASSERT_EQ(lock->curAllPassKey.size(), 3u);
    EXPECT_EQ(Wheel(2)->curPassLock.Get(), lock) << "found on the grandparent";
    // Here the number of positions, 360 / 36 = 10, whereas rotateTotalIndex of the box wheels
    // holds the last index.
    EXPECT_EQ(Wheel(2)->indexMax, 10);
    TapWheel(1);
    TapWheel(2);
    // Wheel 2 stands at 1 after TapWheel. This tap takes it to 2, and the next one comes mid-turn
    // and is dropped, so the answer 1, 2, 0 is reached but not yet checked.
    ASSERT_TRUE(Tap("padlock/wheels/wheel2"));
    ASSERT_TRUE(Tap("padlock/wheels/wheel2"));
    EXPECT_EQ(Wheel(2)->curIndex, 2) << "the tap during the turn is ignored";
    EXPECT_FALSE(lock->isCorrect);
    EXPECT_TRUE(level->told.empty());
    Seconds(TURN);
    EXPECT_TRUE(lock->isCorrect);
    EXPECT_EQ(level->TimesTold("padlock_UnLock"), 1);
    EXPECT_TRUE(SameRotation(Wheel(2)->transform->localRotation(), eng::math::Euler(eng::Vec3(-72, 0, 0))));
    // One more frame, so that a destroy asked for on solving would have taken effect before the
    // object is looked up.
    h->Frame();
    EXPECT_NE(Obj("padlock"), nullptr) << "kept: isDestroyEnd is off";
    TapWheel(3);
    EXPECT_EQ(Wheel(3)->curIndex, 0) << "solved wheels stay";
}

TEST_F(LocksPadlockTest, LockThatGoesWhenSolvedStillReports) {
    auto* last = Comp<PhysPassKey>("padlock_gone/wheels/wheel3");
    ASSERT_NE(last, nullptr);
    // False is returned although the turn goes ahead; the wheel with a bad step returns false too,
    // so the result does not tell the two apart.
    EXPECT_FALSE(last->InteractiveLogic());
    Seconds(TURN);
    // The report has to go out before the padlock is removed, and the removal is looked for one
    // frame later.
    EXPECT_EQ(level->TimesTold("padlock_gone_UnLock"), 1);
    h->Frame();
    EXPECT_EQ(Obj("padlock_gone"), nullptr);
}

TEST_F(LocksPadlockTest, NegativeStepCyclesLikeItsSizeAndTurnsTheOtherWay) {
    auto* w = Comp<PhysPassKey>("padlock_negative/wheels/w1");
    ASSERT_NE(w, nullptr);
    // 360 divided by a step of -120 gives -3. The index still runs upwards through three
    // positions, and the wheel turns by +120, against the sign of the step.
    EXPECT_EQ(w->indexMax, -3);
    w->InteractiveLogic();
    Seconds(TURN);
    EXPECT_EQ(w->curIndex, 1);
    EXPECT_TRUE(SameRotation(w->transform->localRotation(), eng::math::Euler(eng::Vec3(0, 120, 0))));
    w->InteractiveLogic();
    Seconds(TURN);
    EXPECT_EQ(level->TimesTold("padlock_negative_UnLock"), 1);
}

TEST_F(LocksPadlockTest, ShortAnswerAndImpossibleStepAreContentErrors) {
    EXPECT_EQ(ErrorsContaining("padlock_short"), 1);
    EXPECT_EQ(ErrorsContaining("padlock_badstep"), 1);
    // The padlock's check returns its result, while for the box the tests read isOpen after the
    // call.
    EXPECT_FALSE(Comp<PhysPassLock>("padlock_short")->CheckPassWord());
    auto* bad = Comp<PhysPassKey>("padlock_badstep/wheels/w1");
    EXPECT_FALSE(bad->InteractiveLogic());
    Seconds(TURN);
    EXPECT_EQ(bad->curIndex, 0);
    EXPECT_TRUE(level->told.empty());
}

}  // namespace
