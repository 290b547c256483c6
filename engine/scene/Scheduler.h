#pragma once
// Delayed and repeated calls and routines, each owned by a component. Run after Update.
#include <functional>
#include <vector>

#include "engine/base/Object.h"
#include "engine/time/Routine.h"

namespace eng {

class Component;

class Scheduler {
public:
    static Scheduler& Get();
    static void Reset();

    uint64_t AddInvoke(Component* owner, std::function<void()> fn, float delay, float repeat, bool unscaled);
    void CancelInvoke(Component* owner, uint64_t id);  // id 0: all of the owner's
    bool HasInvokes(const Component* owner) const;

    RoutineId StartRoutine(Component* owner, Routine routine);
    void StopRoutine(Component* owner, RoutineId id);  // id 0: all of the owner's
    size_t RunningRoutines() const { return routines_.size(); }

    // Runs due calls and resumes routines whose wait is over.
    void Tick();

private:
    struct InvokeEntry {
        uint64_t id;
        Ref<Component> owner;
        const Component* ownerRaw;
        std::function<void()> fn;
        double due;
        float repeat;  // < 0: once
        bool unscaled;
        bool cancelled = false;
    };
    struct RoutineEntry {
        RoutineId id;
        Ref<Component> owner;
        const Component* ownerRaw;
        Routine::Handle handle;
        bool stopped = false;
    };
    // Resumes h (and nested children) when their waits are over; true when h is finished.
    static bool Step(Routine::Handle h);
    static bool WaitOver(const RoutineWait& w);

    std::vector<InvokeEntry> invokes_;
    std::vector<RoutineEntry> routines_;
    uint64_t nextId_ = 1;
    bool ticking_ = false;
};

}  // namespace eng
