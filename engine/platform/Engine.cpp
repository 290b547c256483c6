/*
 * Runs one frame as a fixed sequence of steps and keeps two lists that subsystems register in by
 * name: phase hooks and reset hooks. Step sets the time and input first, so later steps of the
 * frame work from the same values. ResetWorld restarts the shared singletons and then tells
 * subsystems to follow, but leaves both lists registered.
 */
#include "engine/platform/Engine.h"

#include <algorithm>
#include <vector>

#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/serialize/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/time/Scheduler.h"
#include "engine/time/Time.h"

namespace eng {

bool Engine::quitRequested = false;

namespace {
struct Hook {
    FramePhase phase;
    std::string name;
    std::function<void()> fn;
    int order;
};
std::vector<Hook>& Hooks() {
    static std::vector<Hook> h;
    return h;
}
std::vector<std::pair<std::string, std::function<void()>>>& ResetHooks() {
    static std::vector<std::pair<std::string, std::function<void()>>> h;
    return h;
}
void RunHooks(FramePhase phase) {
    // Working on a copy, a hook added here first runs at the next call for its phase, and one
    // removed by an earlier hook still runs this time.
    auto hooks = Hooks();  // a hook may add or remove hooks
    for (auto& h : hooks)
        if (h.phase == phase) h.fn();
}
}  // namespace

void Engine::AddHook(FramePhase phase, std::string name, std::function<void()> fn, int order) {
    // A name is unique across all phases: adding it again replaces the old hook, even one in
    // another phase.
    RemoveHook(name);
    auto& h = Hooks();
    h.push_back({phase, std::move(name), std::move(fn), order});
    // Stable, so hooks of equal order run as registered: orders 0, 0, -1 run third, first, second.
    std::stable_sort(h.begin(), h.end(), [](const Hook& a, const Hook& b) { return a.order < b.order; });
}

void Engine::RemoveHook(const std::string& name) {
    std::erase_if(Hooks(), [&](const Hook& h) { return h.name == name; });
}

void Engine::AddResetHook(std::string name, std::function<void()> fn) {
    auto& r = ResetHooks();
    std::erase_if(r, [&](auto& p) { return p.first == name; });
    r.emplace_back(std::move(name), std::move(fn));
}

void Engine::Step(float dt) {
    Time::BeginFrame(dt);
    Input::BeginFrame();
    RunHooks(FramePhase::Input);
    World& w = World::Get();
    w.RunStarts();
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
    // Walks the live list, so a reset hook must not add another. The world is already fresh here,
    // while time and input still hold old values.
    for (auto& [name, fn] : ResetHooks()) fn();
    Time::Reset();
    Input::Reset();
    quitRequested = false;
}

}  // namespace eng
