#pragma once
// The frame, as a list of named steps:
//   time → input → [Input hooks] → pending Starts → [BeforeUpdate hooks: physics] → Update →
//   scheduler (delayed calls, routines) → [AfterUpdate hooks: tweens] → LateUpdate →
//   [AfterLateUpdate hooks: audio, video, UI layout] → deferred destroys → scene activation →
//   [Render hooks] .
// Subsystems add their hooks once at start-up; hooks survive ResetWorld.
//
// This folder sits below every subsystem that adds a hook, so it includes nothing of the
// engine: the hooks are kept here (Engine.cpp); Step and ResetWorld, which walk the whole
// engine, are defined with the main loop (engine/platform/FrameSteps.cpp).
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

    // For Step and ResetWorld: the hooks of one phase, in order; every reset hook.
    static void RunHooks(FramePhase phase);
    static void RunResetHooks();
};

}  // namespace eng
