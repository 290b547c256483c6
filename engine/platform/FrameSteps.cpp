// The frame's steps in order (engine/frame/Engine.h): here, above every subsystem they call.
#include "engine/frame/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/World.h"
#include "engine/serialize/SceneManager.h"
#include "engine/time/Time.h"

namespace eng {

void Engine::Step(float dt) {
    Time::BeginFrame(dt);
    Input::BeginFrame();
    RunHooks(FramePhase::Input);
    World& w = World::Get();
    w.RunStarts();
    // Physics moves by Time::deltaTime(), not by the raw dt, so Time::BeginFrame has to come
    // first; bodies have moved before BeforeUpdate hooks and Update look at them.
    Rigidbody::StepAll(Time::deltaTime());
    RunHooks(FramePhase::BeforeUpdate);
    w.RunUpdates();
    Scheduler::Get().Tick();
    RunHooks(FramePhase::AfterUpdate);
    w.RunLateUpdates();
    RunHooks(FramePhase::AfterLateUpdate);
    w.RunDestroys();
    SceneManager::Update();
    RunHooks(FramePhase::Render);
}

void Engine::ResetWorld() {
    SceneManager::Reset();
    World::Reset();
    Scheduler::Reset();
    // Reset hooks run after the scenes, the world and the scheduler are reset, but before Time and
    // Input restart.
    RunResetHooks();
    Time::Reset();
    Input::Reset();
    quitRequested = false;
}

}  // namespace eng
