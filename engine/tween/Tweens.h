#pragma once
// Tweens: the manager that steps every playing tween once a frame.
//
// It installs itself on first use: a frame hook (FramePhase::AfterUpdate, after the scheduler
// and before LateUpdate) and a reset hook that drops every tween with the world. Tweens made
// while it steps (in callbacks) join from the next frame. Main thread only.
#include <memory>

namespace eng {

class Object;
class Tween;

class Tweens {
public:
    // Registers a new tween (the factories do this).
    static void Add(std::shared_ptr<Tween> tween);

    // Kills the active tweens whose target is `target` (an object, or the key given to
    // SetTarget). With complete they first jump to their end and run OnComplete. Answers how many.
    static int Kill(const void* target, bool complete = false);
    static int Kill(const Object* target, bool complete = false);
    static int KillAll(bool complete = false);
    // True while an active, unfinished tween has this target.
    static bool IsTweening(const void* target);
    static bool IsTweening(const Object* target);
    // Active tweens the manager holds (tweens inside sequences are not counted).
    static int ActiveCount();

    // One frame: scaled tweens move by scaledDt, unscaled ones by unscaledDt. The frame hook
    // calls this with Time's deltas; benchmarks and tools may call it directly.
    static void Update(float scaledDt, float unscaledDt);
    // Drops every tween without callbacks (the world reset).
    static void Clear();

private:
    static void EnsureInstalled();
};

}  // namespace eng
