/*
 * Keeps two lists of named callbacks, one for the phases of a frame and one for world resets, and
 * runs them on request. The frame hooks of all phases share one list sorted by order, from which a
 * run picks its own phase. Neither list has a lock, so calls must not overlap between threads.
 */
#include "engine/frame/Engine.h"

#include <algorithm>
#include <vector>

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
    // Created on first use, so hooks can be added even while other files' static objects are being
    // constructed.
    static std::vector<Hook> h;
    return h;
}
std::vector<std::pair<std::string, std::function<void()>>>& ResetHooks() {
    static std::vector<std::pair<std::string, std::function<void()>>> h;
    return h;
}
}  // namespace

void Engine::RunHooks(FramePhase phase) {
    // Because of the copy, a hook removed during the run is still called this time, and one added
    // waits for the next run.
    auto hooks = Hooks();  // a hook may add or remove hooks
    for (auto& h : hooks)
        if (h.phase == phase) h.fn();
}

void Engine::RunResetHooks() {
    for (auto& [name, fn] : ResetHooks()) fn();
}

void Engine::AddHook(FramePhase phase, std::string name, std::function<void()> fn, int order) {
    // A name is unique across all phases: adding it again under another phase moves the hook
    // there.
    RemoveHook(name);
    auto& h = Hooks();
    h.push_back({phase, std::move(name), std::move(fn), order});
    // Stable, so hooks of equal order run in the order they were added.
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

}  // namespace eng
