#pragma once
// Tween: a value animation on a timeline — a delay, then `loops` passes of `duration` seconds.
//
// Life of a tween (main thread only):
// - A factory (tween::DOMove, tween::To, tween::Sequence, ...) registers it with the tween
//   manager; it plays from the tween step of the current frame (after Update and the scheduler,
//   before LateUpdate), so one made during Update moves by that frame's delta already.
// - Start values are read when it first starts: when its delay is over, or — inside a
//   sequence — when the sequence first reaches it. OnStart runs then.
// - It completes at the end of its last pass. OnComplete of the tweens the manager steps runs
//   after that frame's step, in the order they completed; then the tween is killed, unless
//   SetAutoKill(false) keeps it (paused at its end, ready to Restart).
// - A tween whose target or linked object is destroyed kills itself silently: no callback.
// - A killed tween stays a valid handle: inactive, and every control call on it is ignored.
// - Callbacks may start, kill or complete any tween, this one included.
// Handles are std::shared_ptr<Tween>; the manager keeps a tween alive while it is active.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/tween/Ease.h"

namespace eng {

class Object;
struct Lifeline;

enum class LoopType {
    Restart,  // every pass runs from the start values to the end values
    Yoyo,     // passes alternate forward and back
};

enum class UpdateClock {
    Scaled,    // game time: stops while Time::timeScale is 0 (the default)
    Unscaled,  // real time: runs through pauses (panels shown over a paused game)
};

class Tween : public std::enable_shared_from_this<Tween> {
public:
    virtual ~Tween();
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // ---- settings; chainable. Set them before the tween starts.
    Tween& SetEase(Ease ease);
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);  // -1: endless
    Tween& SetDelay(float seconds);
    Tween& SetUpdate(UpdateClock clock);
    Tween& SetAutoKill(bool autoKill);
    // The key that Tweens::Kill(target) matches (factories set their target already).
    Tween& SetTarget(const void* key);
    // Ties the tween to an owner (usually the component that started it): once the owner is
    // destroyed the tween dies silently, so its callbacks never reach a dead object.
    Tween& SetLink(const Object* owner);

    Tween& OnStart(std::function<void()> fn);
    Tween& OnUpdate(std::function<void()> fn);        // after every step that moved it
    Tween& OnStepComplete(std::function<void()> fn);  // at the end of every pass
    Tween& OnComplete(std::function<void()> fn);
    Tween& OnKill(std::function<void()> fn);

    // ---- control; ignored on killed tweens and on tweens inside a sequence (control the sequence).
    void Play();
    void Pause();
    // Back to the start values and the start of the delay, playing.
    void Restart();
    // Jumps to the end values and runs OnComplete (the callbacks inside a sequence are skipped).
    void Complete();
    // Stops for good; with complete = true it first jumps to the end and runs OnComplete.
    void Kill(bool complete = false);

    // ---- state
    bool IsActive() const { return active_; }  // not killed
    bool IsPlaying() const { return active_ && playing_ && !complete_; }
    bool IsComplete() const { return complete_; }
    bool IsStarted() const { return started_; }
    bool IsNested() const { return nested_; }
    // Seconds played after the delay: over all passes, or within the current pass.
    float Elapsed(bool includeLoops = true) const;
    // Seconds of one pass, or of all passes (infinity when endless); the delay is not included.
    float Duration(bool includeLoops = true) const;
    float Delay() const { return delay_; }
    int Loops() const { return loops_; }
    int CompletedLoops() const;
    const void* Target() const { return target_; }

protected:
    Tween();
    enum class Motion {
        Play,  // normal playback: sequences run the callbacks they pass
        Jump,  // rewinds and completions: no callbacks on the way
    };
    // Reads the start values; false when the target is gone.
    virtual bool Startup() = 0;
    // Puts the target at `progress`, the eased fraction of one pass (overshooting eases
    // leave 0..1). Sequences walk their children from where they were.
    virtual void Apply(float progress, Motion motion) = 0;
    virtual bool TargetAlive() const { return true; }
    // Drops what the tween holds (callbacks, setters) once the manager has let it go.
    virtual void Release();

    float duration_ = 0;  // seconds of one pass
    Ease ease_ = Ease::OutQuad;
    const void* target_ = nullptr;

private:
    friend class Sequence;
    friend class Tweens;

    bool Alive() const;
    bool DoStartup();
    // Root step by the manager; true when it completed, `leftOver` = seconds of dt not needed.
    bool Step(float dt, float& leftOver);
    // Moves to `time` seconds after the delay (clamped to the whole length).
    bool GotoTime(float time, Motion motion);
    void ApplyPass(int pass, float local, Motion motion);
    // Inside a sequence: `local` seconds since the child's place there, delay included.
    bool SequenceGoto(float local, Motion motion);
    float SpanInSequence() const;
    void FinishCompletion();  // OnComplete, then the auto kill
    void DieSilently();

    bool active_ = true;
    bool playing_ = true;
    bool started_ = false;
    bool complete_ = false;
    bool nested_ = false;
    bool autoKill_ = true;
    bool killPending_ = false;  // completed with auto kill; OnKill still to run
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    UpdateClock clock_ = UpdateClock::Scaled;
    float delay_ = 0;
    float delayElapsed_ = 0;
    float elapsed_ = 0;     // seconds after the delay
    int pass_ = 0;          // index of the current pass
    int64_t passBase_ = 0;  // passes folded away by endless tweens (keeps their clock small)
    std::shared_ptr<Lifeline> link_;
    std::function<void()> onStart_, onUpdate_, onStepComplete_, onComplete_, onKill_;
};

}  // namespace eng
