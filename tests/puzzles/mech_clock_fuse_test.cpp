// The wall clock, the fuse box and the projection object, played by taps and drags through the
// level camera.
#include <cmath>

#include "engine/input/Input.h"
#include "engine/math/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/interactive/Clock.h"
#include "game/interactive/FocusParentObj.h"
#include "game/interactive/FuseBox.h"
#include "game/interactive/HourPoint.h"
#include "game/interactive/TouYingObj.h"
#include "game/hud/GamePanel.h"
#include "game/story/DialogPanel.h"
#include "game/story/TypeWriterEffect.h"
#include "tests/puzzles/puzzle_env.h"

using namespace mechtest;
using namespace game;

namespace {

// Hides any dialog left open by loading, so that the first DialogShown of a test reports just what
// the test itself caused.
class MechClockTest : public MechTest {
protected:
    void SetUp() override {
        MechTest::SetUp();
        Load("mech_clock");
        HideDialog();
    }
    DialogPanel* Dialog() const { return Panel() ? Panel()->GetDialogPanel() : nullptr; }
    void HideDialog() {
        if (Dialog()) Dialog()->gameObject->SetActive(false);
    }
    // True when a dialog was typed since the last call (and hides it again).
    bool DialogShown() {
        // Reading also resets: the dialog is hidden again, so a second call without a new message
        // gives false. A test that taps the button twice must ask after each tap.
        bool shown = Dialog() && Dialog()->gameObject->IsActiveSelf();
        HideDialog();
        return shown;
    }
    void TapHand(int times) {
        // No wait between taps, because the hand takes each step at once, unlike the animated lock
        // wheels.
        for (int i = 0; i < times; ++i) ASSERT_TRUE(Tap("clock/hourPoint"));
    }
};

TEST_F(MechClockTest, ButtonBeforeTheHandIsFittedShowsNothingHappened) {
    ASSERT_TRUE(Tap("clock/button"));
    EXPECT_TRUE(DialogShown());
    // Nothing is marked as received and the level hears nothing; the dialog is the sole effect.
    EXPECT_FALSE(Comp<Clock>("clock")->isFinish);
    EXPECT_FALSE(Comp<HourPoint>("clock/hourPoint")->haveReceive);
    EXPECT_TRUE(level->told.empty());
}

TEST_F(MechClockTest, OnlyTheHandPropFitsTheHand) {
    // Prop 5 stands for any wrong prop; 11 is the one the clock takes.
    Hold(5);
    ASSERT_TRUE(Tap("clock"));
    EXPECT_FALSE(Obj("clock/hourPoint")->IsActiveSelf());
    EXPECT_EQ(InventoryCount(), 1u);
    Hold(11);
    ASSERT_TRUE(Tap("clock"));
    EXPECT_TRUE(Obj("clock/hourPoint")->IsActiveSelf());
    // One prop was held, the hand made two, and fitting it took one away again.
    EXPECT_EQ(InventoryCount(), 1u) << "the hand left the inventory, the other prop stayed";
    EXPECT_FALSE(level->IsSelectProp(11));
    // A second hand would not fit: the clock refuses and the prop stays.
    Hold(11);
    // Called directly to read the returned refusal, which a tap would not pass on.
    EXPECT_FALSE(Comp<Clock>("clock")->InteractiveLogic());
    EXPECT_TRUE(level->IsSelectProp(11));
}

TEST_F(MechClockTest, HandTurnsHourByHourAndTheButtonAcceptsOnlyFourOClock) {
    Hold(11);
    ASSERT_TRUE(Tap("clock"));
    auto* hand = Comp<HourPoint>("clock/hourPoint");
    ASSERT_NE(hand, nullptr);
    // Four hours of 30 degrees each: 4 * 30 = 120.
    EXPECT_EQ(hand->needRotateAngle, 120);
    const eng::Quat start = hand->transform->localRotation();

    // Five taps give 5 * 30 = 150, which is past the target, so the button must refuse.
    TapHand(5);  // five o'clock: one past
    EXPECT_EQ(hand->curRotateAngle, 150);
    // The hand goes round by negative Y, although curRotateAngle counts upwards. The expected
    // rotation is built on the starting one, so the hand need not start unrotated.
    const eng::Quat expected = start * eng::math::Euler(eng::Vec3(0, -150, 0));
    EXPECT_NEAR(std::fabs(glm::dot(hand->transform->localRotation(), expected)), 1, 1e-4);
    ASSERT_TRUE(Tap("clock/button"));
    EXPECT_TRUE(DialogShown());
    EXPECT_FALSE(Comp<Clock>("clock")->isFinish);

    // 150 + 11 * 30 = 480, and one full circle less is 120. The match must hold on a later round
    // as well as on the first.
    TapHand(11);  // round to four o'clock again
    EXPECT_EQ(hand->curRotateAngle, 120);
    ASSERT_TRUE(Tap("clock/button"));
    EXPECT_FALSE(DialogShown());
    EXPECT_TRUE(Comp<Clock>("clock")->isFinish);
    EXPECT_TRUE(hand->haveReceive);
    // The level is told the name of the hand, not of the clock or the button.
    EXPECT_EQ(level->TimesTold("hourPoint"), 1);

    // Set for good: the hand no longer turns, the button says nothing more.
    TapHand(2);
    EXPECT_EQ(hand->curRotateAngle, 120);
    ASSERT_TRUE(Tap("clock/button"));
    EXPECT_FALSE(DialogShown());
    EXPECT_EQ(level->TimesTold("hourPoint"), 1);
}

TEST_F(MechClockTest, TwelveTapsBringTheHandBackToTwelve) {
    Hold(11);
    ASSERT_TRUE(Tap("clock"));
    auto* hand = Comp<HourPoint>("clock/hourPoint");
    TapHand(12);
    // 12 * 30 = 360 is stored as 0, so the angle stays within one circle and can equal the target
    // again on later rounds.
    EXPECT_EQ(hand->curRotateAngle, 0);
}

TEST_F(MechClockTest, ClockWithoutAHandOrAButtonWithoutAClockIsAContentError) {
    EXPECT_GE(ErrorsContaining("Level/levelObjs/Room/clock_nohand"), 1);
    EXPECT_GE(ErrorsContaining("Level/levelObjs/Room/lone_button"), 1);
    Hold(11);
    ASSERT_TRUE(Tap("clock_nohand"));
    EXPECT_TRUE(level->IsSelectProp(11)) << "nothing to fit the hand to: the prop stays";
    // Without a hand object the button answers just as it does before the hand is fitted.
    ASSERT_TRUE(Tap("clock_nohand/button"));
    EXPECT_TRUE(DialogShown());
    // Nothing is checked after this tap: the point is that a button with no clock survives it.
    ASSERT_TRUE(Tap("lone_button"));
}

class MechFuseTest : public MechTest {
protected:
    void SetUp() override {
        MechTest::SetUp();
        Load("mech_fuse");
    }
    // Taps the box and waits until it counts as focused. The fuse slot and the switch do not
    // answer before that, so tests of either call this first.
    void Focus() {
        ASSERT_TRUE(Tap("fuseBox"));
        h->Seconds(0.7f);
        ASSERT_TRUE(Comp<FuseBox>("fuseBox")->isInteractive);
    }
    eng::GameObject* ThirdFuse() const { return Obj("fuseBox/fuses/fuse3"); }
    eng::Vec3 SwitchAngles() const { return Obj("fuseBox/fuseSwitchRoom1")->transform()->localEulerAngles(); }
};

TEST_F(MechFuseTest, SlotAndSwitchAnswerOnlyOnceTheBoxIsFocused) {
    Hold(5);
    // The tap lands on the slot with the right fuse in hand, yet it is spent on focusing: the fuse
    // stays hidden and stays in the inventory.
    ASSERT_TRUE(Tap("fuseBox/fuses"));
    h->Seconds(0.7f);
    EXPECT_TRUE(Comp<FuseBox>("fuseBox")->isInteractive) << "the first tap focuses the box";
    EXPECT_FALSE(ThirdFuse()->IsActiveSelf());
    EXPECT_TRUE(level->IsSelectProp(5));
    EXPECT_EQ(level->TimesTold("fuseBox"), 1);
}

TEST_F(MechFuseTest, SwitchBeforeTheFuseDoesNotEvenAskTheLevel) {
    Focus();
    const eng::Vec3 before = SwitchAngles();
    ASSERT_TRUE(Tap("fuseBox/fuseSwitchRoom1"));
    // Long enough for the switch to have turned, so an unchanged angle means it did not start
    // rather than that it was read too early.
    h->Seconds(0.6f);
    EXPECT_EQ(level->TimesTold("fuseSwitchRoom1"), 0);
    EXPECT_NEAR(glm::length(SwitchAngles() - before), 0, 1e-3);
}

TEST_F(MechFuseTest, FuseFitsOnceThenTheSwitchTurnsWhenTheLevelAgrees) {
    Focus();
    // A wrong prop must leave both the slot and the inventory as they were.
    Hold(6);  // the wrong prop
    ASSERT_TRUE(Tap("fuseBox/fuses"));
    EXPECT_FALSE(ThirdFuse()->IsActiveSelf());
    EXPECT_TRUE(level->IsSelectProp(6));
    Hold(5);
    ASSERT_TRUE(Tap("fuseBox/fuses"));
    EXPECT_TRUE(ThirdFuse()->IsActiveSelf());
    EXPECT_TRUE(Comp<FuseBox>("fuseBox")->IsOnFuse());
    EXPECT_FALSE(level->IsSelectProp(5));
    // A second fuse finds the slot full and stays in hand.
    Hold(5);
    ASSERT_TRUE(Tap("fuseBox/fuses"));
    EXPECT_TRUE(level->IsSelectProp(5));

    // The level script records a name before it answers, so this refused attempt still counts as
    // one telling and the accepted one below makes two.
    level->refuse = {"fuseSwitchRoom1"};
    ASSERT_TRUE(Tap("fuseBox/fuseSwitchRoom1"));
    h->Seconds(0.6f);
    EXPECT_EQ(level->TimesTold("fuseSwitchRoom1"), 1);
    EXPECT_NEAR(SwitchAngles().z, 0, 1e-3) << "refused: the switch stays";

    level->refuse.clear();
    ASSERT_TRUE(Tap("fuseBox/fuseSwitchRoom1"));
    h->Seconds(0.6f);
    EXPECT_EQ(level->TimesTold("fuseSwitchRoom1"), 2);
    // The accepted switch turns half a circle about Z; the tolerance is wider here because the
    // angle is read back after an animation.
    EXPECT_NEAR(SwitchAngles().z, 180, 0.1);
}

TEST_F(MechFuseTest, BoxWithoutAThirdFuseIsAContentError) {
    EXPECT_GE(ErrorsContaining("Level/levelObjs/Room/bare_box"), 1);
    // With no third fuse, the box reports that none is fitted.
    EXPECT_FALSE(Comp<FuseBox>("bare_box")->IsOnFuse());
    Comp<FuseBox>("bare_box")->OnFuse();  // nothing to show, nothing breaks
}

class MechTouYingTest : public MechTest {
protected:
    void SetUp() override {
        MechTest::SetUp();
        Load("mech_touying");
    }
    TouYingObj* Proj() const { return Comp<TouYingObj>("touyingtai/Container/SM_Prop_Pillar_01/deadTouYing"); }
    float Yaw() const {
        // Euler angles may come back as 0 to 360; this brings them to -180 to 180, so that 330
        // reads as -30 and the distance from zero can be compared directly.
        float y = Proj()->transform->localEulerAngles().y;
        return y > 180 ? y - 360 : y;
    }
    // Finger 0 moves `dx` pixels to the right in `frames` steps; `second` holds finger 1 down.
    void Swipe(float dx, int frames, bool second = false, eng::Vec2 at = eng::Vec2(300, 300)) {
        // The second finger goes down before the first and is lifted after its last move, so no
        // frame of the drag sees a single finger.
        if (second) eng::Input::FeedTouch(1, eng::TouchPhase::Began, eng::Vec2(1600, 200));
        eng::Input::FeedTouch(0, eng::TouchPhase::Began, at);
        h->Frame();
        for (int i = 1; i <= frames; ++i) {
            // Positions are absolute, spread evenly from the start: 10 pixels in 5 frames moves 2
            // pixels a frame. The frame after each one lets the object see that move separately.
            eng::Input::FeedTouch(0, eng::TouchPhase::Moved, at + eng::Vec2(dx * i / frames, 0));
            h->Frame();
        }
        eng::Input::FeedTouch(0, eng::TouchPhase::Ended, at + eng::Vec2(dx, 0));
        if (second) eng::Input::FeedTouch(1, eng::TouchPhase::Ended, eng::Vec2(1600, 200));
        h->Frame();
    }
    void Focus() {
        ASSERT_TRUE(Tap("touyingtai"));
        h->Seconds(0.5f);
        ASSERT_TRUE(Comp<FocusParentObj>("touyingtai")->isInteractive);
    }
};

TEST_F(MechTouYingTest, DragsTurnItOnlyWhileTheStandIsFocusedAndWithOneFinger) {
    ASSERT_EQ(Proj()->focusObj.Get(), Comp<FocusParentObj>("touyingtai"));
    EXPECT_NEAR(Yaw(), 30, 0.01);
    // The same 10 pixels are used four times; the first three swipes must leave the yaw at 30, so
    // the last one starts from a known angle.
    Swipe(10, 5);
    EXPECT_NEAR(Yaw(), 30, 0.01) << "not focused";
    Focus();
    Swipe(10, 5, /*second=*/true);
    EXPECT_NEAR(Yaw(), 30, 0.01) << "two fingers";
    Swipe(10, 5, false, eng::Vec2(960, 100));
    EXPECT_NEAR(Yaw(), 30, 0.01) << "over the inventory bar of the HUD";
    Swipe(10, 5);
    EXPECT_NEAR(Yaw(), 20, 0.5) << "60 degrees per pixel per second at 60 frames a second: a degree a pixel";
    EXPECT_FALSE(Proj()->isCorrect);
}

TEST_F(MechTouYingTest, LocksAsSoonAsItIsWithinTheToleranceEvenWhileTheFingerMoves) {
    Focus();
    // 60 pixels in 20 frames are 3 degrees a frame, so from 30 the yaw gets near zero about
    // halfway through and the remaining moves must be ignored.
    Swipe(60, 20);  // would end at -30 without the lock
    EXPECT_TRUE(Proj()->isCorrect);
    EXPECT_LE(std::fabs(Yaw()), Proj()->offAngle);
    EXPECT_EQ(level->TimesTold("deadTouYing_Unlock"), 1);
    // The object announces its alignment at error level, so the message lands among the collected
    // errors although nothing has failed.
    EXPECT_GE(ErrorsContaining("投影正确"), 1);
    const float locked = Yaw();
    // Swiping the other way would add 40 degrees if the object still listened.
    Swipe(-40, 10);
    EXPECT_NEAR(Yaw(), locked, 1e-3) << "aligned for good";
    EXPECT_EQ(level->TimesTold("deadTouYing_Unlock"), 1);
}

}  // namespace
