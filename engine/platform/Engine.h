#pragma once
// The frame, as a list of named steps:
//   time → input → [Input hooks] → pending Starts → [BeforeUpdate hooks: physics] → Update →
//   scheduler (delayed calls, routines) → [AfterUpdate hooks: tweens] → LateUpdate →
//   [AfterLateUpdate hooks: audio, video, UI layout] → deferred destroys → scene activation →
//   [Render hooks] .
// Subsystems add their hooks once at start-up; hooks survive ResetWorld.
#include <functional>
#include <string>

namespace eng {

enum class FramePhase { Input, BeforeUpdate, AfterUpdate, AfterLateUpdate, Render };

class Engine {
public:
    static void AddHook(FramePhase phase, std::string name, std::function<void()> fn, int order = 0);
    static void RemoveHook(const std::string& name);
    // Called by ResetWorld so subsystems drop their per-world state (tests).
    static void AddResetHook(std::string name, std::function<void()> fn);

    // One frame with `dt` seconds of real time.
    static void Step(float dt);
    // Destroys every object and restarts time, input, scheduler and loading (tests, tools).
    static void ResetWorld();
    static bool quitRequested;
};

}  // namespace eng
