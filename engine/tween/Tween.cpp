/*
 * Runs the clock shared by all tweens: delay, passes, easing, callbacks and the ways a tween ends.
 * A root tween enters through Step, which uses up the delay, starts it on first use and passes the
 * new time to GotoTime; a sequence's child enters through SequenceGoto instead. GotoTime turns the
 * time into a pass and a place within it, and ApplyPass eases that and calls the subclass's Apply.
 * User callbacks may kill the tween they belong to, so active_ is tested again after them before
 * work goes on.
 */
#include "engine/tween/Tween.h"

#include <cmath>
#include <limits>

#include "engine/base/Log.h"
#include "engine/base/Object.h"

namespace eng {

namespace {
// A pass index far beyond this is folded back by an endless tween, and a single step that
// crosses more passes than this skips the middle ones: it keeps a stalled frame cheap.
constexpr int kMaxPassesPerStep = 64;
// Frame deltas summed in float miss round ends by an ulp (ten 0.1 s frames); within this many
// seconds of its end a tween has ended, rather than a frame late.
constexpr float kEndSnap = 1e-5f;
}  // namespace

Tween::Tween() = default;
Tween::~Tween() = default;

// ---------------------------------------------------------------- settings

Tween& Tween::SetEase(Ease ease) {
    ease_ = ease;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (started_) Log::Warning("tween: SetLoops after the tween started; the pass count applies from now");
    // Negative counts collapse to -1, the endless mark tested elsewhere as loops_ < 0, and 0
    // becomes a single pass.
    loops_ = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    loopType_ = type;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // NaN, infinite and negative delays become 0.
    delay_ = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
    return *this;
}

Tween& Tween::SetUpdate(UpdateClock clock) {
    clock_ = clock;
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    autoKill_ = autoKill;
    return *this;
}

Tween& Tween::SetTarget(const void* key) {
    target_ = key;
    return *this;
}

Tween& Tween::SetLink(const Object* owner) {
    // A null owner leaves an earlier link in place; it does not remove it.
    if (owner) link_ = owner->Life();
    return *this;
}

Tween& Tween::OnStart(std::function<void()> fn) {
    onStart_ = std::move(fn);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
    onUpdate_ = std::move(fn);
    return *this;
}
Tween& Tween::OnStepComplete(std::function<void()> fn) {
    onStepComplete_ = std::move(fn);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
    onComplete_ = std::move(fn);
    return *this;
}
Tween& Tween::OnKill(std::function<void()> fn) {
    onKill_ = std::move(fn);
    return *this;
}

// ---------------------------------------------------------------- control

void Tween::Play() {
    // Does not revive a tween kept at its end: complete_ still stops Step, and Restart is what
    // clears it.
    if (active_ && !nested_) playing_ = true;
}

void Tween::Pause() {
    if (active_ && !nested_) playing_ = false;
}

void Tween::Restart() {
    if (!active_) return;
    if (nested_) {
        Log::Warning("tween: Restart on a tween inside a sequence is ignored; restart the sequence");
        return;
    }
    if (!Alive()) {
        DieSilently();
        return;
    }
    // Before the first start there are no start values to return to, so only the delay is reset.
    // After it, started_ stays set: the old start values are reused and OnStart does not run
    // again.
    if (started_) {
        pass_ = 0;
        passBase_ = 0;
        elapsed_ = 0;
        ApplyPass(0, 0, Motion::Jump);
    }
    complete_ = false;
    killPending_ = false;
    delayElapsed_ = 0;
    playing_ = true;
}

void Tween::Complete() {
    if (!active_ || complete_) return;
    if (nested_) {
        Log::Warning("tween: Complete on a tween inside a sequence is ignored; complete the sequence");
        return;
    }
    // Completing during the delay still has to read the start values and run OnStart first.
    if (!started_ && !DoStartup()) {
        DieSilently();
        return;
    }
    if (!active_) return;  // OnStart killed it
    if (!Alive()) {
        DieSilently();
        return;
    }
    if (loops_ < 0) {
        // Endless: the end of the next forward pass.
        int pass = loopType_ == LoopType::Yoyo && (pass_ & 1) ? pass_ + 1 : pass_;
        ApplyPass(pass, duration_, Motion::Jump);
    } else {
        // Final state by count: 3 loops of 0.5 s give pass_ 2 and elapsed_ 1.5. With Yoyo and an
        // even count the last pass runs back, so the end is the start value.
        pass_ = loops_ - 1;
        elapsed_ = duration_ * static_cast<float>(loops_);
        ApplyPass(pass_, duration_, Motion::Jump);
    }
    if (!active_) return;
    complete_ = true;
    playing_ = false;
    // active_ goes false before the callbacks, so a Kill or Restart made inside OnComplete is
    // ignored and OnKill runs once, through killPending_.
    if (autoKill_) {
        active_ = false;
        killPending_ = true;
    }
    FinishCompletion();
}

void Tween::Kill(bool complete) {
    if (!active_) return;
    if (nested_) {
        Log::Warning("tween: Kill on a tween inside a sequence is ignored; kill the sequence");
        return;
    }
    if (complete) {
        Complete();
        // With auto kill, Complete has already run OnKill; going on would run it twice.
        if (!active_) return;
    }
    // Cleared before the callback, so a Kill from inside OnKill returns at once.
    active_ = false;
    playing_ = false;
    if (onKill_) onKill_();
}

// ---------------------------------------------------------------- state

float Tween::Elapsed(bool includeLoops) const {
    // With passes of 0.5 s, elapsed_ 1.2 and pass_ 2 leave 0.2. At completion pass_ stays on the
    // last index, so this gives a full pass.
    if (!includeLoops) return elapsed_ - duration_ * static_cast<float>(pass_);
    return elapsed_ + duration_ * static_cast<float>(passBase_);
}

float Tween::Duration(bool includeLoops) const {
    if (!includeLoops) return duration_;
    if (loops_ < 0) return std::numeric_limits<float>::infinity();
    return duration_ * static_cast<float>(loops_);
}

int Tween::CompletedLoops() const {
    // The extra 1 counts the last pass, since pass_ stops at loops_ - 1.
    int64_t done = passBase_ + pass_ + (complete_ ? 1 : 0);
    return static_cast<int>(std::min<int64_t>(done, std::numeric_limits<int>::max()));
}

// ---------------------------------------------------------------- timeline

bool Tween::Alive() const { return (!link_ || link_->alive) && TargetAlive(); }

// Dropping the callbacks also breaks the ownership cycle made by one that captured its own tween's
// handle.
void Tween::Release() {
    onStart_ = onUpdate_ = onStepComplete_ = onComplete_ = onKill_ = nullptr;
    link_.reset();
}

void Tween::DieSilently() {
    active_ = false;
    playing_ = false;
    killPending_ = false;
}

// OnStart runs last, with the start values already read. It may kill or pause the tween and the
// result is still true, so callers look at active_ afterwards.
bool Tween::DoStartup() {
    if (!Alive() || !Startup()) return false;
    started_ = true;
    if (loops_ < 0 && duration_ <= 0) loops_ = 1;  // an endless instant would never end
    if (onStart_) onStart_();
    return true;
}

// Step leaves this call to its caller, while Complete makes it directly. For a tween without auto
// kill killPending_ is false and OnKill does not run.
void Tween::FinishCompletion() {
    if (onComplete_) onComplete_();
    if (killPending_) {
        killPending_ = false;
        if (onKill_) onKill_();
    }
}

bool Tween::Step(float dt, float& leftOver) {
    leftOver = 0;
    if (!active_) return false;
    if (!Alive()) {
        DieSilently();
        return false;
    }
    if (!playing_ || complete_) return false;
    if (delayElapsed_ < delay_) {
        delayElapsed_ += dt;
        if (delayElapsed_ < delay_) return false;
        // Time beyond the delay goes to the animation: delay 0.5, 0.4 already waited and dt 0.25
        // leave 0.15 to play.
        dt = delayElapsed_ - delay_;
        delayElapsed_ = delay_;
    }
    if (!started_) {
        if (!DoStartup()) {
            DieSilently();
            return false;
        }
        if (!active_ || !playing_) return false;
    }
    // Endless tweens fold whole forward-and-back pairs away so their clock keeps its precision.
    if (loops_ < 0 && pass_ >= 2 * kMaxPassesPerStep) {
        // Clearing the low bit keeps the yoyo direction: pass 129 folds 128 and becomes pass 1,
        // with elapsed_ reduced by 128 durations.
        int fold = pass_ & ~1;
        passBase_ += fold;
        pass_ -= fold;
        elapsed_ -= duration_ * static_cast<float>(fold);
    }
    float to = elapsed_ + dt;
    if (!GotoTime(to, Motion::Play)) return false;
    // GotoTime has set elapsed_ to the total: from 0.9 of 1.0 s, dt 0.25 gives to = 1.15 and 0.15
    // left over.
    leftOver = to - elapsed_;
    playing_ = false;
    if (autoKill_) {
        active_ = false;
        killPending_ = true;
    }
    return true;
}

void Tween::ApplyPass(int pass, float local, Motion motion) {
    // A zero-length pass counts as finished, which also avoids the division.
    float x = duration_ > 0 ? local / duration_ : 1.0f;
    // Mirrored before easing, so the way back retraces the same curve: 0.1 s into an odd pass of
    // 0.5 s, x goes from 0.2 to 0.8.
    if (loopType_ == LoopType::Yoyo && (pass & 1)) x = 1 - x;
    Apply(EaseValue(ease_, x), motion);
}

bool Tween::GotoTime(float t, Motion motion) {
    const bool endless = loops_ < 0;
    const float total = endless ? std::numeric_limits<float>::infinity() : duration_ * static_cast<float>(loops_);
    if (!(t > 0)) t = 0;  // also NaN
    const bool atEnd = !endless && t >= total - kEndSnap;
    // Using the exact total keeps the snapped difference out of elapsed_.
    if (atEnd) t = total;

    int newPass = 0;
    float local = 0;
    if (atEnd) {
        newPass = loops_ - 1;
        local = duration_;
    } else if (duration_ > 0) {
        float passStart = duration_ * static_cast<float>(pass_);
        if (t >= passStart && t < passStart + duration_) {
            newPass = pass_;  // the common step: still in the same pass, no division
        } else {
            // With passes of 0.5 s, t = 1.7 gives pass 3 and local 0.2. The cap keeps the
            // conversion to int in range for huge times.
            double passes = std::floor(static_cast<double>(t) / duration_);
            newPass = static_cast<int>(std::min(passes, static_cast<double>(std::numeric_limits<int>::max() - 1)));
        }
        local = t - duration_ * static_cast<float>(newPass);
        // Rounding in the product can push local slightly outside the pass.
        if (local < 0) local = 0;
        if (local > duration_) local = duration_;
    }
    const bool callbacks = motion == Motion::Play;

    // A step back goes straight to its place, without visiting the passes between or running
    // callbacks from here. Clearing complete_ lets the tween complete again later.
    if (newPass < pass_ || (newPass == pass_ && t < elapsed_)) {
        // Backwards: a sequence rewinding or playing back through its children.
        pass_ = newPass;
        complete_ = false;
        ApplyPass(pass_, local, motion);
        elapsed_ = t;
        return false;
    }
    // From pass 0 to 100 this adds 98, leaving passes 98 and 99 to be finished below;
    // OnStepComplete does not run for the skipped ones.
    if (newPass - pass_ > kMaxPassesPerStep) pass_ += (newPass - pass_ - 2) & ~1;  // keeps the direction
    while (pass_ < newPass) {
        // The pass is driven to its very end before the next begins, so a sequence reaches the
        // children and callbacks placed late in it.
        ApplyPass(pass_, duration_, motion);
        if (!active_) return false;
        pass_++;
        if (callbacks && onStepComplete_) {
            onStepComplete_();
            if (!active_) return false;
        }
        // Restart passes must be put back to their beginning, silently; a Yoyo pass already begins
        // where the last one ended.
        if (loopType_ == LoopType::Restart) {
            ApplyPass(pass_, 0, Motion::Jump);
            if (!active_) return false;
        }
    }
    ApplyPass(pass_, local, motion);
    if (!active_) return false;
    // Set before OnUpdate, so Elapsed reads the new time inside the callback.
    elapsed_ = t;
    if (callbacks && onUpdate_) {
        onUpdate_();
        if (!active_) return false;
    }
    if (atEnd && !complete_) {
        complete_ = true;
        if (callbacks && onStepComplete_) onStepComplete_();
        // False if OnStepComplete killed the tween, so that its completion is not reported.
        return active_;
    }
    return false;
}

// An endless child counts as one pass. Delay 0.2 with 3 loops of 0.5 s spans 1.7.
float Tween::SpanInSequence() const { return delay_ + (loops_ < 0 ? duration_ : duration_ * static_cast<float>(loops_)); }

bool Tween::SequenceGoto(float local, Motion motion) {
    bool wasComplete = complete_;
    // While local is within the delay the time is negative, and GotoTime holds the child at 0.
    bool done = GotoTime(local - delay_, motion);
    // Runs OnComplete directly and does no auto kill: the child stays active, so the sequence can
    // rewind it and play it again.
    if (done && !wasComplete && motion == Motion::Play && onComplete_) onComplete_();
    return done;
}

}  // namespace eng
