/*
 * Keeps a component's enabled flag in step with its OnEnable and OnDisable callbacks, and hands
 * delayed calls and routines to the shared Scheduler with the component as their owner. Cancelling
 * and stopping go by that owner, so they reach this component's entries alone. A component enabled
 * before its Start goes into World's start queue.
 */
#include "engine/scene/Component.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/scene/Scheduler.h"

namespace eng {

Component::Component() = default;
Component::~Component() = default;

const std::string& Component::GetName() const { return gameObject->name; }

bool Component::IsActiveAndEnabled() const {
    return enabled_ && gameObject && gameObject->IsActiveInHierarchy() && IsAlive();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // While the object is inactive, or before Awake, only the flag changes.
    if (!gameObject || !gameObject->IsActiveInHierarchy() || !awakened_) return;
    if (enabled && !enabledCalled_) {
        // Set before the callback, so an OnEnable that calls SetEnabled(false) still gets its
        // OnDisable.
        enabledCalled_ = true;
        OnEnable();
        if (!started_) World::Get().QueueStart(this);
    } else if (!enabled && enabledCalled_) {
        enabledCalled_ = false;
        OnDisable();
    }
}

InvokeId Component::Invoke(std::function<void()> fn, float delaySeconds) {
    return Scheduler::Get().AddInvoke(this, std::move(fn), delaySeconds, -1, false);
}
InvokeId Component::InvokeRepeating(std::function<void()> fn, float delaySeconds, float repeatSeconds) {
    return Scheduler::Get().AddInvoke(this, std::move(fn), delaySeconds, repeatSeconds, false);
}
void Component::CancelInvoke(InvokeId id) {
    // The Scheduler reads id 0 as all of the owner's calls, so an unset id must stop here.
    if (id) Scheduler::Get().CancelInvoke(this, id);
}
void Component::CancelInvoke() { Scheduler::Get().CancelInvoke(this, 0); }
bool Component::IsInvoking() const { return Scheduler::Get().HasInvokes(this); }

RoutineId Component::StartRoutine(Routine routine) {
    if (!gameObject || !gameObject->IsActiveInHierarchy()) {
        Log::Error("cannot start a routine on '%s': the object is inactive", gameObject ? gameObject->name.c_str() : "?");
        return 0;
    }
    return Scheduler::Get().StartRoutine(this, std::move(routine));
}
void Component::StopRoutine(RoutineId id) {
    if (id) Scheduler::Get().StopRoutine(this, id);
}
void Component::StopAllRoutines() { Scheduler::Get().StopRoutine(this, 0); }

}  // namespace eng
