/*
 * Keeps two lists, delayed calls and suspended routines, and advances both in Tick, calls first.
 * Each entry holds a Ref to tell whether its owner still lives and a raw pointer to match requests
 * made by that owner. Cancelling and stopping only mark entries, and Tick removes them once its
 * loops are done. The awaitables at the end record what a routine waits for in its promise, where
 * Step reads it.
 */
#include "engine/scene/Scheduler.h"

#include <algorithm>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace eng {

namespace {
Scheduler* gScheduler = nullptr;
}

Scheduler& Scheduler::Get() {
    if (!gScheduler) gScheduler = new Scheduler();
    return *gScheduler;
}

// The entries hold bare coroutine handles, so their frames must be destroyed before the lists go
// away.
void Scheduler::Reset() {
    if (!gScheduler) return;
    for (auto& r : gScheduler->routines_)
        if (r.handle) r.handle.destroy();
    delete gScheduler;
    gScheduler = nullptr;
}

uint64_t Scheduler::AddInvoke(Component* owner, std::function<void()> fn, float delay, float repeat, bool unscaled) {
    double now = unscaled ? Time::unscaledTimeAsDouble() : Time::timeAsDouble();
    uint64_t id = nextId_++;
    // A negative delay counts as zero, so the call is due at the next tick.
    invokes_.push_back({id, Ref<Component>(owner), owner, std::move(fn), now + std::max(0.0f, delay), repeat, unscaled});
    return id;
}

void Scheduler::CancelInvoke(Component* owner, uint64_t id) {
    // Marks without erasing, because a callback may cancel calls while Tick is walking the list by
    // index.
    for (auto& e : invokes_)
        if (e.ownerRaw == owner && (id == 0 || e.id == id)) e.cancelled = true;
}

bool Scheduler::HasInvokes(const Component* owner) const {
    return std::any_of(invokes_.begin(), invokes_.end(),
                       [&](const InvokeEntry& e) { return e.ownerRaw == owner && !e.cancelled && e.owner; });
}

RoutineId Scheduler::StartRoutine(Component* owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return 0;
    RoutineId id = nextId_++;
    // Runs to its first wait now, like a call.
    h.resume();
    // A routine that never waits is freed here, and its non-zero id matches no entry.
    if (h.done()) {
        h.destroy();
        return id;
    }
    routines_.push_back({id, Ref<Component>(owner), owner, h});
    return id;
}

void Scheduler::StopRoutine(Component* owner, RoutineId id) {
    for (auto& r : routines_)
        if (r.ownerRaw == owner && (id == 0 || r.id == id)) r.stopped = true;
}

bool Scheduler::WaitOver(const RoutineWait& w) {
    switch (w.kind) {
        case RoutineWait::Kind::None: return true;
        // A wait begun in frame 10 ends from frame 11 on, even if a tick still follows in frame
        // 10.
        case RoutineWait::Kind::Frame: return Time::frameCount() > w.frame;
        case RoutineWait::Kind::Scaled: return Time::timeAsDouble() >= w.until;
        case RoutineWait::Kind::Unscaled: return Time::unscaledTimeAsDouble() >= w.until;
        // A wait without a predicate counts as over.
        case RoutineWait::Kind::Until: return !w.pred || w.pred();
        case RoutineWait::Kind::Child: return false;
    }
    return true;
}

bool Scheduler::Step(Routine::Handle h) {
    auto& w = h.promise().wait;
    // The innermost routine advances first, and a parent whose child finishes in this step resumes
    // in the same tick.
    if (w.kind == RoutineWait::Kind::Child) {
        auto child = Routine::Handle::from_address(w.child.address());
        if (!child.done()) Step(child);
        if (!child.done()) return false;
    } else if (!WaitOver(w)) {
        return false;
    }
    // Must be cleared before resuming: the next co_await writes its wait into this same slot.
    w = RoutineWait{};
    h.resume();
    return h.done();
}

void Scheduler::Tick() {
    ticking_ = true;
    // Delayed calls: those added while running wait for the next tick.
    size_t n = invokes_.size();
    for (size_t i = 0; i < n; i++) {
        if (invokes_[i].cancelled) continue;
        if (!invokes_[i].owner) {
            invokes_[i].cancelled = true;
            continue;
        }
        double now = invokes_[i].unscaled ? Time::unscaledTimeAsDouble() : Time::timeAsDouble();
        if (now < invokes_[i].due) continue;
        auto fn = invokes_[i].fn;  // the entry may move while it runs
        if (invokes_[i].repeat >= 0) {
            // Counts from the previous due time, not from now, so lateness does not add up: due
            // 2.0 with repeat 0.5, run at 2.1, is next due at 2.5. The minimum keeps a zero repeat
            // moving forward.
            invokes_[i].due += std::max(invokes_[i].repeat, 1e-4f);
        } else {
            // Marked before the call runs, so inside it HasInvokes no longer counts this entry.
            invokes_[i].cancelled = true;
        }
        fn();
    }
    std::erase_if(invokes_, [](const InvokeEntry& e) { return e.cancelled; });

    size_t m = routines_.size();
    for (size_t i = 0; i < m; i++) {
        auto& r = routines_[i];
        if (r.stopped) continue;
        Component* owner = r.owner.Get();
        if (!owner || !owner->gameObject->IsActiveInHierarchy()) {
            r.stopped = true;
            continue;
        }
        Routine::Handle h = r.handle;
        // Indexed again instead of using r, because the routine may start others and make the
        // vector reallocate.
        if (Step(h)) routines_[i].stopped = true;
    }
    ticking_ = false;
    // Frames are destroyed only after the loop, since a routine may stop itself while running and
    // a running frame must not be destroyed.
    for (auto& r : routines_)
        if (r.stopped && r.handle) {
            r.handle.destroy();
            r.handle = {};
        }
    std::erase_if(routines_, [](const RoutineEntry& r) { return !r.handle; });
}

// ---- awaitables

void Routine::await_suspend(Handle parent) {
    auto& w = parent.promise().wait;
    w = RoutineWait{};
    w.kind = RoutineWait::Kind::Child;
    w.child = h_;
    // Even if the nested routine finishes here, the parent stays suspended until Step finds it
    // done.
    h_.resume();  // the nested routine runs to its first wait now
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    auto& w = h.promise().wait;
    w = RoutineWait{};
    w.kind = RoutineWait::Kind::Scaled;
    // Stored as an absolute time: 0.5 seconds asked for at 3.0 ends at the first tick at or after
    // 3.5.
    w.until = Time::timeAsDouble() + seconds;
}
void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    auto& w = h.promise().wait;
    w = RoutineWait{};
    w.kind = RoutineWait::Kind::Unscaled;
    w.until = Time::unscaledTimeAsDouble() + seconds;
}
void NextFrame::await_suspend(Routine::Handle h) const {
    auto& w = h.promise().wait;
    w = RoutineWait{};
    w.kind = RoutineWait::Kind::Frame;
    w.frame = Time::frameCount();
}
void WaitUntil::await_suspend(Routine::Handle h) const {
    auto& w = h.promise().wait;
    w = RoutineWait{};
    w.kind = RoutineWait::Kind::Until;
    w.pred = pred;
}

}  // namespace eng
