// Tweens of transforms and values under a fixed 0.1 s step: timing, eases, loops, kill and
// complete, callbacks, destroyed targets and the two clocks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/frame/Engine.h"
#include "engine/harness/Harness.h"
#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweening.h"
#include "tests/engine/TweenFixture.h"

using namespace eng;

namespace {

// Each test builds one or more tweens, steps the harness by whole frames and compares the value
// reached with the ease worked out by hand. With 0.1 s a frame, five frames are half of a
// one-second tween. Values move when a frame runs, but Complete, Kill(true) and Restart write
// theirs at once. The returned handle outlives the tween's active time, so its state can still be
// asked after it has ended or been killed. The tolerance below leaves room for rounding in the
// summed steps.
constexpr float kEps = 1e-4f;

using TweenTest = enginetest::TweenFixture;

TEST_F(TweenTest, DefaultEaseIsOutQuadAndTheTweenEndsOnTime) {
    // No ease is set, so the default shapes the move: 1 - (1 - 0.5)^2 = 0.75 at half time, and
    // 0.75 of 10 is 7.5.
    auto t = tween::DOLocalMove(tr, {10, 0, 0}, 1.0f);
    EXPECT_FLOAT_EQ(t->Duration(), 1.0f);
    h.Frames(5);
    EXPECT_NEAR(tr->localPosition().x, 7.5f, kEps);  // out-quad at half time: 0.75
    EXPECT_TRUE(t->IsPlaying());
    h.Frames(5);
    EXPECT_NEAR(tr->localPosition().x, 10.0f, kEps);
    EXPECT_FALSE(t->IsActive());  // ended and released
    EXPECT_TRUE(t->IsComplete());
}

TEST_F(TweenTest, EveryEaseStartsAtZeroEndsAtOneAndBendsAsNamed) {
    struct Case {
        Ease ease;
        // Eased value at half time, which is what tells one curve from another, since they all
        // share the same ends.
        float half;
    };
    // The in curves are plain powers of 0.5, such as 0.125 for cubic. Each out curve mirrors its
    // in curve, 1 - 0.125 = 0.875, and the in-out curves pass through 0.5 by symmetry. In-sine is
    // 1 - cos(45 degrees) = 0.29289.
    const Case cases[] = {
        {Ease::Linear, 0.5f},     {Ease::InQuad, 0.25f},   {Ease::OutQuad, 0.75f},   {Ease::InOutQuad, 0.5f},
        {Ease::InCubic, 0.125f},  {Ease::OutCubic, 0.875f}, {Ease::InOutCubic, 0.5f}, {Ease::InSine, 0.29289f},
        {Ease::OutSine, 0.70711f}, {Ease::InOutSine, 0.5f},  {Ease::InQuart, 0.0625f}, {Ease::OutQuart, 0.9375f},
        {Ease::InOutQuart, 0.5f}, {Ease::InOutExpo, 0.5f},  {Ease::InOutBack, 0.5f},
    };
    for (const auto& c : cases) {
        // Adds the ease's number to a failure message, which would otherwise not say which row
        // failed.
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(EaseValue(c.ease, 0), 0, 1e-3f);
        EXPECT_NEAR(EaseValue(c.ease, 1), 1, 1e-3f);
        EXPECT_NEAR(EaseValue(c.ease, 0.5f), c.half, 1e-3f);
    }
    // For these curves only the two ends are pinned; their values in between are left open apart
    // from the overshoot below.
    for (Ease e : {Ease::InExpo, Ease::OutExpo, Ease::InBack, Ease::OutBack, Ease::OutBounce, Ease::OutElastic}) {
        EXPECT_NEAR(EaseValue(e, 0), 0, 1e-3f);
        EXPECT_NEAR(EaseValue(e, 1), 1, 1e-3f);
    }
    EXPECT_GT(EaseValue(Ease::OutBack, 0.7f), 1.0f);  // overshoots
}

TEST_F(TweenTest, MovesScalesAndSingleAxesReachTheirTargets) {
    auto parent = GameObject::Create("Parent");
    // The child starts at local 0, so at world x 100. The world target 110 is local 10, and half
    // way is world 105 or local 5.
    parent->transform()->SetLocalPosition({100, 0, 0});
    auto child = GameObject::Create("Child", parent->transform())->transform();
    tween::DOMove(child, {110, 5, 0}, 1.0f)->SetEase(Ease::Linear);
    // Runs beside the move on the same transform; the two write different properties and do not
    // disturb each other. From scale 1 to 3, half way is 1 + 2 * 0.5 = 2.
    tween::DOScale(tr, 3.0f, 1.0f)->SetEase(Ease::Linear);
    tween::DOLocalMoveY(tr, 4.0f, 1.0f)->SetEase(Ease::Linear);
    h.Frames(5);
    EXPECT_NEAR(child->position().x, 105.0f, kEps);
    EXPECT_NEAR(child->localPosition().x, 5.0f, kEps);  // world target through the parent
    EXPECT_NEAR(tr->localScale().y, 2.0f, kEps);
    EXPECT_NEAR(tr->localPosition().y, 2.0f, kEps);
    // Passes the current y back unchanged, so only x is altered from outside. A tween that wrote
    // the whole position would undo the 7.
    tr->SetLocalPosition({7, tr->localPosition().y, 0});  // other axes stay free
    h.Frames(5);
    EXPECT_NEAR(child->position().y, 5.0f, kEps);
    EXPECT_NEAR(tr->localScale().z, 3.0f, kEps);
    EXPECT_NEAR(tr->localPosition().y, 4.0f, kEps);
    EXPECT_NEAR(tr->localPosition().x, 7.0f, kEps);
}

TEST_F(TweenTest, DelayHoldsTheStartAndStartValuesAreReadWhenItStarts) {
    auto t = tween::DOLocalMoveX(tr, 10.0f, 1.0f);
    // The setters return the tween itself, so after the first arrow the calls chain with dots.
    t->SetDelay(0.5f).SetEase(Ease::Linear).OnStart(Note("start"));
    h.Frames(2);
    tr->SetLocalPosition({4, 0, 0});  // moved during the delay: the tween starts from here
    h.Frames(2);
    EXPECT_NEAR(tr->localPosition().x, 4.0f, kEps);
    EXPECT_TRUE(log.empty());
    // Ten frames in all: 0.5 s of delay, then half of the move from 4 to 10, which gives 4 + 6 *
    // 0.5 = 7. A start value read at creation would give 5 instead.
    h.Frames(6);  // 0.5 s into the move
    EXPECT_NEAR(tr->localPosition().x, 7.0f, kEps);
    EXPECT_EQ(log, std::vector<std::string>{"start"});
    // The delay is not part of the elapsed time: a full second has run, yet only 0.5 s is counted.
    EXPECT_NEAR(t->Elapsed(), 0.5f, kEps);
}

TEST_F(TweenTest, RotationTakesTheShorterWay) {
    // From 350 to 10 is 20 degrees through zero, against 340 the other way round.
    tr->SetLocalEulerAngles({0, 350, 0});
    tween::DOLocalRotate(tr, {0, 10, 0}, 1.0f)->SetEase(Ease::Linear);
    for (int i = 1; i <= 10; i++) {
        h.Frame();
        float y = tr->localEulerAngles().y;
        // Checked on every frame, because the long way round would also end at 10 and show itself
        // only in between.
        EXPECT_TRUE(y >= 349.99f || y <= 10.01f) << "frame " << i << " y " << y;
        if (i == 5) {
            // Half way the angle lies on the wrap and may read as just under 360 or just over 0.
            // DeltaAngle treats both as close to zero, where a plain comparison would not.
            EXPECT_NEAR(math::DeltaAngle(0, y), 0.0f, 1e-2f);
        }
    }
    EXPECT_NEAR(math::DeltaAngle(10, tr->localEulerAngles().y), 0.0f, 1e-2f);
}

TEST_F(TweenTest, AHalfTurnAlwaysTakesTheSamePath) {
    // No side is shorter; the library picks one and keeps to it.
    for (int run = 0; run < 2; run++) {
        tr->SetLocalEulerAngles({0, 0, 0});
        // Both targets are the same orientation, so both runs must pass through 90; the negative
        // one must not go by way of 270.
        tween::DOLocalRotate(tr, {0, run == 0 ? 180.0f : -180.0f, 0}, 1.0f)->SetEase(Ease::Linear);
        h.Frames(5);
        EXPECT_NEAR(tr->localEulerAngles().y, 90.0f, 1e-2f) << "run " << run;
        h.Frames(5);
        // The end may come out as a delta of 180 or -180, so only its size is compared.
        EXPECT_NEAR(std::fabs(math::DeltaAngle(0, tr->localEulerAngles().y)), 180.0f, 1e-2f);
    }
}

TEST_F(TweenTest, EndlessYoyoGoesThereAndBackAgain) {
    int completes = 0, steps = 0;
    auto t = tween::DOLocalMoveX(tr, 1.0f, 1.0f);
    // A loop count of -1 means no end: OnStepComplete fires for each pass, while OnComplete is
    // never reached.
    t->SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { completes++; }).OnStepComplete([&] { steps++; });
    h.Frames(5);
    EXPECT_NEAR(tr->localPosition().x, 0.5f, kEps);
    h.Frames(10);  // 1.5 s: half way back
    EXPECT_NEAR(tr->localPosition().x, 0.5f, kEps);
    h.Frames(5);  // 2.0 s: back at the start
    EXPECT_NEAR(tr->localPosition().x, 0.0f, 1e-3f);
    // Now at 2.3 s, which is 0.3 s into the third pass, and that one runs forward again.
    h.Frames(3);
    EXPECT_NEAR(tr->localPosition().x, 0.3f, 1e-3f);
    // About 22 one-second passes have ended after this, so the lower bound of 20 leaves some
    // slack.
    h.Seconds(20);
    EXPECT_TRUE(t->IsPlaying());
    EXPECT_EQ(completes, 0);
    EXPECT_GE(steps, 20);
    EXPECT_TRUE(std::isinf(t->Duration()));
}

TEST_F(TweenTest, CountedLoopsRestartOrComeBack) {
    struct Case {
        LoopType type;
        // The same for both types: the second pass of Restart rises through 0.5 while that of Yoyo
        // falls through it. Only the end value tells them apart.
        float atOneAndAHalf;
        float atEnd;
    };
    for (const Case c : {Case{LoopType::Restart, 0.5f, 1.0f}, Case{LoopType::Yoyo, 0.5f, 0.0f}}) {
        // The first run leaves x at 1, and a tween takes its start from the current value. Without
        // the reset the second run would move from 1 to 1.
        tr->SetLocalPosition({0, 0, 0});
        int steps = 0, completes = 0;
        auto t = tween::DOLocalMoveX(tr, 1.0f, 1.0f);
        // Two yoyo passes finish back at 0, as an even count does; three restarted passes each
        // finish at 1.
        t->SetEase(Ease::Linear).SetLoops(c.type == LoopType::Restart ? 3 : 2, c.type);
        t->OnStepComplete([&] { steps++; }).OnComplete([&] { completes++; });
        h.Frames(15);
        EXPECT_NEAR(tr->localPosition().x, c.atOneAndAHalf, kEps);
        h.Seconds(3);
        EXPECT_NEAR(tr->localPosition().x, c.atEnd, kEps);
        // The last pass counts as a step too, so the step callback fires as often as there are
        // loops, and the completion once beside it.
        EXPECT_EQ(steps, t->Loops());
        EXPECT_EQ(completes, 1);
        EXPECT_EQ(t->CompletedLoops(), t->Loops());
        EXPECT_FALSE(t->IsActive());
    }
}

TEST_F(TweenTest, KillLeavesTheValueAndKillWithCompleteJumpsToTheEndOnce) {
    int completes = 0, kills = 0;
    auto t = tween::DOLocalMoveX(tr, 10.0f, 1.0f);
    t->SetEase(Ease::Linear).OnComplete([&] { completes++; }).OnKill([&] { kills++; });
    h.Frames(3);
    // Three linear frames have brought x to 3, and a plain kill leaves it there. OnKill runs,
    // OnComplete does not.
    t->Kill();
    EXPECT_FALSE(t->IsActive());
    EXPECT_FALSE(t->IsPlaying());
    h.Frames(10);
    EXPECT_NEAR(tr->localPosition().x, 3.0f, kEps);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(kills, 1);
    t->Kill(true);  // a killed tween ignores everything
    t->Restart();
    h.Frames(2);
    EXPECT_NEAR(tr->localPosition().x, 3.0f, kEps);
    EXPECT_EQ(completes, 0);

    auto u = tween::DOLocalMoveY(tr, 5.0f, 1.0f);
    u->OnComplete([&] { completes++; });
    h.Frames(2);
    // The jump needs no frame: value and callback are both checked straight after the call.
    u->Kill(true);
    EXPECT_NEAR(tr->localPosition().y, 5.0f, kEps);
    EXPECT_EQ(completes, 1);
    // Runs well past the time the tween would have ended by itself, to show that its completion
    // does not fire a second time.
    h.Frames(20);
    EXPECT_EQ(completes, 1);

    // Completing a tween that never started reads its start values first.
    auto w = tween::DOLocalMoveZ(tr, 2.0f, 1.0f);
    w->OnComplete([&] { completes++; });
    // No frame has run since the tween was made, so this one call has to start it, finish it and
    // fire the callback.
    w->Complete();
    EXPECT_NEAR(tr->localPosition().z, 2.0f, kEps);
    // The counter is shared: one completion from u and one from w.
    EXPECT_EQ(completes, 2);
    EXPECT_FALSE(w->IsActive());
}

TEST_F(TweenTest, CompletionsFireInTheOrderTheTweensEnded) {
    // Made in the order A, B, C but ending at 0.3, 0.1 and 0.2 s, so creation order would give the
    // wrong log.
    tween::DOLocalMoveX(tr, 1.0f, 0.3f)->OnComplete(Note("A"));
    tween::DOLocalMoveY(tr, 1.0f, 0.1f)->OnComplete(Note("B"));
    tween::DOLocalMoveZ(tr, 1.0f, 0.2f)->OnComplete(Note("C"));
    // Two that end inside one frame: the earlier end first, though it was made later.
    auto other = GameObject::Create("Other")->transform();
    // D ends at 0.45 s and E at 0.42 s, both inside the fifth frame. Firing callbacks while
    // walking the tweens in creation order would put D first.
    tween::DOLocalMoveX(other, 1.0f, 0.45f)->OnComplete(Note("D"));
    tween::DOLocalMoveY(other, 1.0f, 0.42f)->OnComplete(Note("E"));
    h.Frames(5);
    EXPECT_EQ(log, (std::vector<std::string>{"B", "C", "A", "E", "D"}));
}

TEST_F(TweenTest, ATweenOfADestroyedObjectStopsSilently) {
    int calls = 0;
    auto t = tween::DOLocalMoveX(tr, 10.0f, 1.0f);
    // One counter with separate weights: 1 for an update, 100 for a completion, 1000 for a kill. A
    // final 3 therefore means three updates and neither of the others.
    t->OnUpdate([&] { calls++; }).OnComplete([&] { calls += 100; }).OnKill([&] { calls += 1000; });
    h.Frames(2);
    EXPECT_EQ(calls, 2);
    Destroy(obj);
    h.Frames(20);
    EXPECT_FALSE(t->IsActive());
    EXPECT_EQ(calls, 3);  // the update of the frame it was destroyed in, nothing after
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, ALinkedOwnerTakesItsTweensWithIt) {
    auto owner = GameObject::Create("Owner");
    float v = 0;
    bool completed = false;
    // There is no target object here, so the link set below is what ties the tween to the owner.
    auto t = tween::To<float>(nullptr, [&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f);
    t->SetLink(owner).OnComplete([&] { completed = true; });
    h.Frames(3);
    DestroyImmediate(owner);
    h.Frames(10);
    EXPECT_FALSE(t->IsActive());
    EXPECT_FALSE(completed);
    // The ease is the default out-quad, so v stops near 1 - 0.7^2 = 0.51, its value at 0.3 s. The
    // frames run since would have been enough to reach 1.
    EXPECT_LT(v, 1.0f);
}

TEST_F(TweenTest, TimeScaleZeroFreezesScaledTweensButNotUnscaledOnes) {
    auto other = GameObject::Create("Other")->transform();
    tween::DOLocalMoveX(tr, 1.0f, 1.0f)->SetEase(Ease::Linear);
    tween::DOLocalMoveX(other, 1.0f, 1.0f)->SetEase(Ease::Linear).SetUpdate(UpdateClock::Unscaled);
    h.Frames(2);
    // Both tweens stand at 0.2 now. During the next five frames only the unscaled one gains 0.5,
    // which takes it to 0.7.
    Time::SetTimeScale(0);
    h.Frames(5);
    EXPECT_NEAR(tr->localPosition().x, 0.2f, kEps);
    EXPECT_NEAR(other->localPosition().x, 0.7f, kEps);
    Time::SetTimeScale(1);
    // The scaled tween picks up where it froze, 0.2 + 0.3 = 0.5, and the unscaled one reaches its
    // end.
    h.Frames(3);
    EXPECT_NEAR(tr->localPosition().x, 0.5f, kEps);
    EXPECT_NEAR(other->localPosition().x, 1.0f, kEps);
}

TEST_F(TweenTest, KillByTargetTakesOnlyThatTargetsTweens) {
    auto other = GameObject::Create("Other")->transform();
    auto a = tween::DOLocalMoveX(tr, 1.0f, 1.0f);
    auto b = tween::DOScale(tr, 2.0f, 1.0f);
    auto c = tween::DOLocalMoveX(other, 1.0f, 1.0f);
    EXPECT_TRUE(Tweens::IsTweening(tr));
    // Returns the number of tweens killed, here the move and the scale, although they were made on
    // the transform and not on the object.
    EXPECT_EQ(Tweens::Kill(obj), 2);  // the object answers for its transform
    EXPECT_FALSE(a->IsActive());
    EXPECT_FALSE(b->IsActive());
    EXPECT_TRUE(c->IsActive());
    EXPECT_FALSE(Tweens::IsTweening(tr));
    // With the complete flag the target's value goes to its end before the tween is dropped, again
    // without a frame.
    EXPECT_EQ(Tweens::Kill(other, true), 1);
    EXPECT_NEAR(other->localPosition().x, 1.0f, kEps);
}

TEST_F(TweenTest, PauseHoldsPlayResumesAndRestartGoesBackToTheStart) {
    auto t = tween::DOLocalMoveX(tr, 1.0f, 1.0f);
    // Auto kill has to be off before the end is reached. Otherwise the finished tween is released,
    // and a released tween ignores Restart.
    t->SetEase(Ease::Linear).SetAutoKill(false);
    h.Frames(3);
    t->Pause();
    EXPECT_FALSE(t->IsPlaying());
    h.Frames(5);
    EXPECT_NEAR(tr->localPosition().x, 0.3f, kEps);
    t->Play();
    // 0.3 s plus 0.8 s goes past the end; the value stays at 1 and does not run on to 1.1.
    h.Frames(8);
    EXPECT_NEAR(tr->localPosition().x, 1.0f, kEps);
    EXPECT_TRUE(t->IsActive());  // kept: auto kill is off
    EXPECT_FALSE(t->IsPlaying());
    // Puts x back to the start at once and sets the finished tween playing again, with no call to
    // Play.
    t->Restart();
    EXPECT_NEAR(tr->localPosition().x, 0.0f, kEps);
    h.Frames(4);
    EXPECT_NEAR(tr->localPosition().x, 0.4f, kEps);
}

TEST_F(TweenTest, GenericTweensMoveAnyValueAndDieWithTheirLifeline) {
    // The address of this object also serves as the target by which its tweens are killed further
    // down.
    auto life = std::make_shared<Lifeline>();
    float alpha = 1;
    Color color = Color::White();
    int shown = 0;
    tween::To<float>(life, [&] { return alpha; }, [&](float a) { alpha = a; }, 0.0f, 1.0f)->SetEase(Ease::Linear);
    tween::To<Color>(life, [&] { return color; }, [&](Color c) { color = c; }, Color::Red(), 1.0f)->SetEase(Ease::Linear);
    // Has no lifeline, so the kill by target below passes it by and it runs on to 10.
    tween::To<int>(nullptr, [&] { return shown; }, [&](int n) { shown = n; }, 10, 1.0f)->SetEase(Ease::Linear);
    h.Frames(5);
    EXPECT_NEAR(alpha, 0.5f, kEps);
    EXPECT_NEAR(color.g, 0.5f, kEps);
    EXPECT_EQ(shown, 5);
    // Counts the alpha and the color tween, the two made with this lifeline.
    EXPECT_EQ(Tweens::Kill(life.get()), 2);
    life->alive = false;
    h.Frames(5);
    EXPECT_NEAR(alpha, 0.5f, kEps);
    EXPECT_EQ(shown, 10);
}

TEST_F(TweenTest, MaterialPropertiesTweenByNameAndStopWithTheirOwner) {
    auto wall = std::make_shared<Material>();
    wall->SetFloat("_BloodAmount", 0);
    auto owner = GameObject::Create("Wall");
    // Lasts 2 s, so the five frames below are a quarter of it: 1 - 0.75^2 = 0.4375.
    tween::DOFloat(wall.get(), owner, "_BloodAmount", 1.0f, 2.0f);
    tween::DOColor(wall.get(), owner, Color::Red(), 1.0f)->SetEase(Ease::Linear);
    // The property is never set beforehand. An alpha of 0.5 half way to 0 shows that an unset
    // color starts with alpha 1.
    tween::DOFade(wall.get(), nullptr, 0.0f, 1.0f, "_RevealColor")->SetEase(Ease::Linear);
    h.Frames(5);
    EXPECT_NEAR(wall->GetFloat("_BloodAmount"), 0.4375f, kEps);  // out-quad at a quarter
    EXPECT_NEAR(wall->color.g, 0.5f, kEps);
    EXPECT_NEAR(wall->GetColor("_RevealColor").a, 0.5f, kEps);
    Destroy(owner);
    h.Frames(20);
    // One more update after Destroy gives 1 - 0.7^2 = 0.51, still below the bound; left running,
    // it would have reached 1 by now.
    EXPECT_LT(wall->GetFloat("_BloodAmount"), 0.6f);
    EXPECT_NEAR(wall->GetColor("_RevealColor").a, 0.0f, kEps);  // not tied to the owner
    int errors = Log::ErrorCount();
    EXPECT_FALSE(tween::DOFloat(nullptr, owner, "_X", 1.0f, 1.0f)->IsActive());
    EXPECT_GT(Log::ErrorCount(), errors);
}

TEST_F(TweenTest, CallbacksMayStartAndKillTweens) {
    auto other = GameObject::Create("Other")->transform();
    auto victim = tween::DOLocalMoveY(other, 1.0f, 1.0f);
    // Declared out here because the completion callback fills it and the checks below read it.
    std::shared_ptr<Tween> followUp;
    auto first = tween::DOLocalMoveX(tr, 1.0f, 0.2f);
    first->OnComplete([&] {
        victim->Kill();
        // The self tween is on this transform too, but it killed itself in the first frame.
        Tweens::Kill(tr);  // nothing left on it but a finished tween
        followUp = tween::DOLocalMoveX(tr, 0.0f, 0.2f);
        followUp->SetEase(Ease::Linear).OnComplete([&] { Tweens::KillAll(); });
    });
    auto self = tween::DOScale(tr, 2.0f, 1.0f);
    // Captures the handle by reference; a captured copy would make the tween own itself through
    // its callback.
    self->OnUpdate([&] { self->Kill(); });  // kills itself from inside its own step
    h.Frames(2);
    EXPECT_FALSE(victim->IsActive());
    // Stops the test if the completion never ran, since the lines below go through this pointer.
    ASSERT_TRUE(followUp);
    EXPECT_NEAR(tr->localPosition().x, 1.0f, kEps);  // made in a callback: moves from the next frame
    h.Frames(1);
    EXPECT_NEAR(tr->localPosition().x, 0.5f, kEps);
    // The follow-up ends in the first of these frames and calls KillAll from its own completion.
    h.Frames(3);
    EXPECT_FALSE(followUp->IsActive());
    EXPECT_FALSE(self->IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, AMissingTransformGivesAKilledTweenAndAnError) {
    // The error count is a running total, so the test looks for growth and not for a fixed number.
    int errors = Log::ErrorCount();
    auto t = tween::DOMove(nullptr, {1, 2, 3}, 1.0f);
    // The handle is not null even for a missing transform, which is what lets callers chain
    // setters without a check.
    ASSERT_TRUE(t);
    EXPECT_FALSE(t->IsActive());
    EXPECT_GT(Log::ErrorCount(), errors);
    // Fails the test if the callback runs, be it from Complete or from one of the frames after it.
    t->SetEase(Ease::Linear).OnComplete([] { FAIL(); });
    t->Complete();
    h.Frames(12);
}

TEST_F(TweenTest, ShakeAndPunchEndWhereTheyStarted) {
    // A start away from the origin, so that ending at zero would not pass for ending at the start.
    tr->SetLocalPosition({1, 2, 3});
    tween::DOShakePosition(tr, 0.5f, 0.5f);
    tween::DOPunchScale(tr, {0.2f, 0.2f, 0.2f}, 0.5f);
    h.Frames(2);
    // Only asks that the shake has moved the object by now; direction and size are left open.
    EXPECT_GT(glm::length(tr->localPosition() - Vec3(1, 2, 3)), 1e-3f);
    // Six frames in all, 0.6 s, take both effects past their half second.
    h.Frames(4);
    EXPECT_NEAR(glm::length(tr->localPosition() - Vec3(1, 2, 3)), 0.0f, kEps);
    EXPECT_NEAR(glm::length(tr->localScale() - Vec3(1)), 0.0f, kEps);
}

TEST_F(TweenTest, TheWorldResetDropsEveryTween) {
    int calls = 0;
    auto t = tween::DOLocalMoveX(tr, 1.0f, 1.0f);
    t->OnComplete([&] { calls++; }).OnKill([&] { calls++; });
    // Unlike Kill, the reset runs no OnKill callback: the counter has to stay at 0.
    Engine::ResetWorld();
    EXPECT_FALSE(t->IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    h.Frames(12);
    EXPECT_EQ(calls, 0);
}

}  // namespace
