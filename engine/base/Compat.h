#pragma once
// The parts of C++20 that the browser build's library (libc++ 13) lacks, under their standard
// names where it has them as experimental, or as small stand-ins:
//   - <coroutine>: libc++ 13 has only <experimental/coroutine>; its names are brought into std.
//   - std::jthread and std::stop_token: compat::jthread and compat::stop_token, plain aliases of
//     the standard ones wherever those exist.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif

#include <condition_variable>
#include <thread>
#include <version>

#if defined(__cpp_lib_jthread)
#include <stop_token>
namespace eng::compat {
using std::jthread;
using std::stop_token;
// Waits until pred() holds or a stop is asked; answers pred().
template <class Lock, class Pred>
bool Wait(std::condition_variable_any& cv, Lock& lock, stop_token stop, Pred pred) {
    return cv.wait(lock, stop, std::move(pred));
}
}  // namespace eng::compat
#else
#include <atomic>
#include <chrono>
#include <memory>
namespace eng::compat {

class stop_token {
public:
    stop_token() = default;
    explicit stop_token(std::shared_ptr<std::atomic<bool>> s) : stop_(std::move(s)) {}
    bool stop_requested() const { return stop_ && stop_->load(); }

private:
    std::shared_ptr<std::atomic<bool>> stop_;
};

// A thread that is asked to stop and joined when it goes, like std::jthread.
class jthread {
public:
    jthread() = default;
    template <class F, class... Args>
    explicit jthread(F&& f, Args&&... args) : stop_(std::make_shared<std::atomic<bool>>(false)) {
        thread_ = std::thread(std::forward<F>(f), stop_token(stop_), std::forward<Args>(args)...);
    }
    jthread(jthread&&) = default;
    jthread& operator=(jthread&& other) {
        Finish();
        thread_ = std::move(other.thread_);
        stop_ = std::move(other.stop_);
        return *this;
    }
    ~jthread() { Finish(); }
    bool joinable() const { return thread_.joinable(); }
    void join() { thread_.join(); }
    void request_stop() {
        if (stop_) stop_->store(true);
    }

private:
    void Finish() {
        if (!thread_.joinable()) return;
        request_stop();
        thread_.join();
    }
    std::thread thread_;
    std::shared_ptr<std::atomic<bool>> stop_;
};

// Without stop callbacks the wait wakes now and then to look at the token.
template <class Lock, class Pred>
bool Wait(std::condition_variable_any& cv, Lock& lock, stop_token stop, Pred pred) {
    while (!pred()) {
        if (stop.stop_requested()) return false;
        cv.wait_for(lock, std::chrono::milliseconds(20));
    }
    return true;
}

}  // namespace eng::compat
#endif
