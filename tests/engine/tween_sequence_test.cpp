// Sequences under a fixed 0.1 s step: placement, callbacks, loops, kill and completion, and
// children whose targets go away.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/harness/Harness.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweening.h"
#include "tests/engine/TweenFixture.h"

using namespace eng;

namespace {

// Builds tween sequences, mostly on the fixture's one transform, advances them by 0.1 s frames and
// compares the resulting positions and the order of callbacks noted in the log. Tweens whose
// halfway values are checked get linear easing, so the expected numbers are plain proportions of
// elapsed time. A sequence owns the tweens added to it: they follow its timeline, loops and end,
// and cannot be killed on their own. Items can be added only until the sequence has started, so
// each test sets its sequence up before running frames.
constexpr float kEps = 1e-4f;

class SequenceTest : public enginetest::TweenFixture {
protected:
    // Returns the same pointer it was given, so a tween can be created, made linear and added
    // within one call.
    static std::shared_ptr<Tween> Lin(std::shared_ptr<Tween> t) {
        t->SetEase(Ease::Linear);
        return t;
    }
};

TEST_F(SequenceTest, ItemsRunAtTheirPlacesAndCallbacksFireOnceOnTime) {
    auto seq = tween::Sequence();
    // Append places an item at the current end, while Join starts it together with the item
    // appended before. Insert takes an absolute time and, ending at 0.55 here, does not lengthen
    // the 2 s total.
    seq->Append(Lin(tween::DOLocalMoveX(tr, 1.0f, 1.0f)))  // 0 .. 1
        .Join(Lin(tween::DOScale(tr, 2.0f, 0.5f)))          // 0 .. 0.5
        .AppendInterval(0.5f)                               // 1 .. 1.5
        .AppendCallback(Note("interval over"))              // 1.5
        .Append(Lin(tween::DOLocalMoveY(tr, 1.0f, 0.5f)))   // 1.5 .. 2
        .InsertCallback(0.25f, Note("quarter"))
        .Insert(0.05f, Lin(tween::DOLocalMoveZ(tr, 1.0f, 0.5f)));  // 0.05 .. 0.55
    seq->OnComplete(Note("done"));
    EXPECT_FLOAT_EQ(seq->Duration(), 2.0f);

    // At 0.3 s the scale is 1 + 0.3 / 0.5 = 1.6, and z, which starts at 0.05, is at 0.25 / 0.5 =
    // 0.5.
    h.Frames(3);  // 0.3
    EXPECT_NEAR(tr->localPosition().x, 0.3f, kEps);
    EXPECT_NEAR(tr->localScale().x, 1.6f, kEps);
    EXPECT_NEAR(tr->localPosition().z, 0.5f, kEps);
    EXPECT_EQ(log, std::vector<std::string>{"quarter"});
    h.Frames(9);  // 1.2
    EXPECT_NEAR(tr->localPosition().x, 1.0f, kEps);
    EXPECT_NEAR(tr->localScale().x, 2.0f, kEps);
    EXPECT_NEAR(tr->localPosition().z, 1.0f, kEps);
    EXPECT_NEAR(tr->localPosition().y, 0.0f, kEps);
    EXPECT_EQ(log.size(), 1u);
    // The last move reads its start value when the sequence reaches it, not before.
    tr->SetLocalPosition({1, 0.5f, 1});
    h.Frames(6);  // 1.8
    EXPECT_EQ(log, (std::vector<std::string>{"quarter", "interval over"}));
    EXPECT_NEAR(tr->localPosition().y, 0.8f, kEps);
    h.Frames(3);
    EXPECT_NEAR(tr->localPosition().y, 1.0f, kEps);
    EXPECT_EQ(log, (std::vector<std::string>{"quarter", "interval over", "done"}));
    EXPECT_FALSE(seq->IsActive());
}

TEST_F(SequenceTest, ChildrenRunTheirOwnStartAndCompleteCallbacksInTimelineOrder) {
    auto seq = tween::Sequence();
    auto a = tween::DOLocalMoveX(tr, 1.0f, 0.2f);
    a->OnStart(Note("a start")).OnComplete(Note("a done"));
    auto b = tween::DOLocalMoveY(tr, 1.0f, 0.2f);
    b->OnStart(Note("b start")).OnComplete(Note("b done"));
    // PrependInterval shifts what is already there, so a runs from 0.1 to 0.3 and b from 0.3 to
    // 0.5.
    seq->Append(a).Append(b).PrependInterval(0.1f).OnComplete(Note("seq done"));
    EXPECT_FLOAT_EQ(seq->Duration(), 0.5f);
    h.Frames(10);  // a stalled frame's worth at once would give the same order
    EXPECT_EQ(log, (std::vector<std::string>{"a start", "a done", "b start", "b done", "seq done"}));
}

TEST_F(SequenceTest, ALargeStepRunsEverythingItPassesInOrder) {
    auto seq = tween::Sequence();
    seq->Append(Lin(tween::DOLocalMoveX(tr, 1.0f, 0.2f)))
        .AppendCallback(Note("one"))
        .Append(Lin(tween::DOLocalMoveX(tr, 3.0f, 0.2f)))
        .AppendCallback(Note("two"));
    seq->OnComplete(Note("done"));
    // A single update of 5 s passes the whole 0.4 s timeline, so the moves and callbacks must be
    // worked through in order and not judged by the final time alone.
    Tweens::Update(5.0f, 5.0f);
    EXPECT_NEAR(tr->localPosition().x, 3.0f, kEps);
    EXPECT_EQ(log, (std::vector<std::string>{"one", "two", "done"}));
}

TEST_F(SequenceTest, InsertedTweensStartTogetherAsTheCameraFlightDoes) {
    // Both tweens at time 0: move and turn at once, then one completion.
    auto seq = tween::Sequence();
    seq->Insert(0, Lin(tween::DOMove(tr, {0, 0, 4}, 0.5f))).Insert(0, Lin(tween::DORotate(tr, {0, 90, 0}, 0.5f)));
    seq->OnComplete(Note("arrived"));
    // After 0.2 of 0.5 s both are 0.4 done: 4 * 0.4 = 1.6 and 90 * 0.4 = 36.
    h.Frames(2);
    EXPECT_NEAR(tr->position().z, 1.6f, kEps);
    EXPECT_NEAR(tr->eulerAngles().y, 36.0f, 1e-2f);
    h.Frames(3);
    EXPECT_NEAR(tr->eulerAngles().y, 90.0f, 1e-2f);
    EXPECT_EQ(log, std::vector<std::string>{"arrived"});
}

TEST_F(SequenceTest, RestartLoopsReplayChildrenAndCallbacksEveryPass) {
    auto seq = tween::Sequence();
    seq->AppendCallback(Note("begin"))
        .Append(Lin(tween::DOLocalMoveX(tr, 1.0f, 0.5f)))
        .Append(Lin(tween::DOLocalMoveX(tr, 0.5f, 0.5f)))
        .AppendCallback(Note("end"));
    seq->SetLoops(2, LoopType::Restart).OnComplete(Note("done"));
    h.Frames(3);
    EXPECT_NEAR(tr->localPosition().x, 0.6f, kEps);
    h.Frames(10);  // 1.3: second pass, first move again from its captured start
    // A pass lasts 1 s, so this is 0.3 s into the second. Starting from the captured 0 gives 0.6;
    // starting from 0.5, where the first pass ended, would give 0.8.
    EXPECT_NEAR(tr->localPosition().x, 0.6f, kEps);
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "end", "begin"}));
    h.Frames(8);
    EXPECT_NEAR(tr->localPosition().x, 0.5f, kEps);
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "end", "begin", "end", "done"}));
}

TEST_F(SequenceTest, AnEndlessYoyoSequenceComesBackToTheStart) {
    auto seq = tween::Sequence();
    int hits = 0;
    seq->Append(Lin(tween::DOLocalMoveX(tr, 1.0f, 0.5f)))
        .AppendCallback([&] { hits++; })
        .Append(Lin(tween::DOLocalMoveY(tr, 1.0f, 0.5f)));
    seq->SetLoops(-1, LoopType::Yoyo);
    h.Frames(10);
    EXPECT_NEAR(tr->localPosition().x, 1.0f, kEps);
    EXPECT_NEAR(tr->localPosition().y, 1.0f, kEps);
    // Going back for 0.7 s puts the timeline at 0.3, where y has not begun and x is 0.3 / 0.5 =
    // 0.6.
    h.Frames(7);  // 1.7: back through the second move and into the first
    EXPECT_NEAR(tr->localPosition().y, 0.0f, kEps);
    EXPECT_NEAR(tr->localPosition().x, 0.6f, kEps);
    h.Frames(3);  // 2.0: at the start
    EXPECT_NEAR(tr->localPosition().x, 0.0f, 1e-3f);
    // The callback sits at 0.5 on the timeline, which is passed at 0.5 s going forward and at 1.5
    // s coming back.
    EXPECT_EQ(hits, 2);  // once each way
    h.Frames(30);
    EXPECT_TRUE(seq->IsPlaying());
}

TEST_F(SequenceTest, KillAndCompleteActOnTheWholeSequence) {
    auto seq = tween::Sequence();
    auto child = Lin(tween::DOLocalMoveX(tr, 1.0f, 1.0f));
    seq->Append(child).AppendCallback(Note("inner")).Append(Lin(tween::DOLocalMoveY(tr, 2.0f, 1.0f)));
    seq->OnComplete(Note("done"));
    h.Frames(2);
    child->Kill();  // a child is the sequence's: ignored
    EXPECT_TRUE(child->IsActive());
    // Passing true jumps to the end before killing. The y move has not begun at 0.2 s and must
    // still land on its final 2.
    seq->Kill(true);
    EXPECT_NEAR(tr->localPosition().x, 1.0f, kEps);
    EXPECT_NEAR(tr->localPosition().y, 2.0f, kEps);
    EXPECT_EQ(log, std::vector<std::string>{"done"});  // inner callbacks are skipped by a jump
    h.Frames(30);
    EXPECT_EQ(log.size(), 1u);

    auto other = tween::Sequence();
    other->Append(Lin(tween::DOLocalMoveZ(tr, 5.0f, 1.0f))).OnComplete(Note("never"));
    h.Frames(4);
    // Without the argument the target stays where it was: 0.4 of the way to 5 is 2, and the
    // completion callback is not run.
    other->Kill();
    h.Frames(10);
    EXPECT_NEAR(tr->localPosition().z, 2.0f, kEps);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(SequenceTest, ADestroyedChildTargetKillsTheSequenceSilently) {
    auto door = GameObject::Create("Door");
    auto seq = tween::Sequence();
    seq->Append(tween::DOLocalMoveX(tr, 1.0f, 0.3f)).Append(tween::DOLocalMoveX(door->transform(), 1.0f, 0.3f));
    seq->AppendCallback(Note("inner")).OnComplete(Note("done")).OnKill(Note("killed"));
    // The door's move would begin only at 0.3 s, so the target disappears before its tween has
    // been reached.
    h.Frames(1);
    Destroy(door);
    h.Frames(10);
    EXPECT_FALSE(seq->IsActive());
    // Even the kill callback stays silent. The x value of 1 below shows that the first move had
    // finished all the same.
    EXPECT_TRUE(log.empty());
    EXPECT_NEAR(tr->localPosition().x, 1.0f, kEps);
}

TEST_F(SequenceTest, MisuseIsRefusedWithAnErrorAndNothingBreaks) {
    int errors = Log::ErrorCount();
    auto seq = tween::Sequence();
    auto moved = tween::DOLocalMoveX(tr, 1.0f, 1.0f);
    seq->Append(moved);
    seq->Append(nullptr);
    // A sequence that contained itself would have no finite timeline, so it is refused like the
    // null above.
    seq->Append(seq);
    auto other = tween::Sequence();
    other->Append(moved);                              // already in a sequence
    other->Append(tween::DOMove(nullptr, {}, 1.0f));  // killed at birth
    EXPECT_EQ(other->ItemCount(), 0u);
    h.Frames(1);
    auto late = tween::DOLocalMoveY(tr, 1.0f, 1.0f);
    seq->Append(late);  // the sequence has started
    EXPECT_EQ(seq->ItemCount(), 1u);
    // There are five refused additions: null, itself, the tween already owned, the dead one and
    // the late one. More errors are allowed, as a single misuse may log more than once.
    EXPECT_GE(Log::ErrorCount() - errors, 5);
    // This brings the late tween to 1.2 s, past its own 1 s duration.
    h.Frames(12);
    EXPECT_NEAR(tr->localPosition().x, 1.0f, kEps);
    EXPECT_NEAR(tr->localPosition().y, 1.0f, kEps);  // refused ones play on their own
}

TEST_F(SequenceTest, NestedSequencesPlayAsOneTimeline) {
    auto inner = tween::Sequence();
    inner->Append(Lin(tween::DOLocalMoveX(tr, 1.0f, 0.2f))).AppendCallback(Note("inner"));
    auto outer = tween::Sequence();
    // The inner sequence occupies 0.2 to 0.4, so at 0.3 its move is half done. Both callbacks fall
    // at 0.4, and the inner one must come first.
    outer->AppendInterval(0.2f).Append(inner).AppendCallback(Note("outer"));
    outer->OnComplete(Note("done"));
    h.Frames(3);
    EXPECT_NEAR(tr->localPosition().x, 0.5f, kEps);
    h.Frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"inner", "outer", "done"}));
}

TEST_F(SequenceTest, TweensSetUpInTheSameExpressionCanBeAdded) {
    auto seq = tween::Sequence();
    // The setters return the tween by reference and not as a shared pointer, so the sequence has
    // to take that form too and keep the tween alive once the temporary pointer is gone.
    seq->Append(tween::DOLocalMoveX(tr, 1.0f, 0.5f)->SetEase(Ease::Linear))
        .Join(tween::DOLocalMoveY(tr, 1.0f, 0.25f)->SetEase(Ease::Linear).SetDelay(0.25f));
    EXPECT_EQ(seq->ItemCount(), 2u);
    h.Frames(4);
    // At 0.4 s x is 0.4 / 0.5 = 0.8, while y, held back by its delay until 0.25, is at 0.15 / 0.25
    // = 0.6.
    EXPECT_NEAR(tr->localPosition().x, 0.8f, kEps);
    EXPECT_NEAR(tr->localPosition().y, 0.6f, kEps);
}

TEST_F(SequenceTest, AnEmptySequenceCompletesAtOnce) {
    auto seq = tween::Sequence();
    seq->AppendCallback(Note("cb")).OnComplete(Note("done"));
    // The timeline has no length, yet one frame must still run the callback and then the
    // completion, in that order.
    h.Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"cb", "done"}));
}

}  // namespace
