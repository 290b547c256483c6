#pragma once
// Routines: C++20 coroutines owned by a component.
//
//   eng::Routine Blink(Light* l) {
//       for (;;) { l->enabled = !l->enabled; co_await eng::WaitForSeconds{0.5f}; }
//   }
//   StartRoutine(Blink(light));
//
// Awaitables: WaitForSeconds (scaled clock), WaitForSecondsRealtime (unscaled),
// NextFrame, WaitUntil (predicate tested once a frame), and another Routine (runs nested,
// the caller resumes when it ends). Resumed by the scheduler after Update, on the main thread.
#include "engine/base/Compat.h"  // <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace eng {

using RoutineId = uint64_t;

struct RoutineWait {
    enum class Kind { None, Frame, Scaled, Unscaled, Until, Child } kind = Kind::None;
    double until = 0;              // clock value for Scaled / Unscaled
    uint64_t frame = 0;            // frame of the wait for Frame
    std::function<bool()> pred;    // for Until
    std::coroutine_handle<> child; // for Child (owned by the awaiting frame)
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }
    Handle Release() { return std::exchange(h_, {}); }
    Handle handle() const { return h_; }

    // co_await a routine: run it nested.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    void await_suspend(Handle parent);
    void await_resume() const noexcept {}

private:
    Handle h_;
};

struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }  // even 0 waits a frame
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitUntil {
    std::function<bool()> pred;
    bool await_ready() const { return pred && pred(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

}  // namespace eng
