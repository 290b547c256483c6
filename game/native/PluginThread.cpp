#include "game/native/PluginThread.h"

namespace game {

#ifdef __EMSCRIPTEN__
// The browser build has no threads: jobs run when posted, in order. Their answers still reach
// the game through MainPool on a later frame, as a phone's do.
PluginThread::PluginThread() = default;

PluginThread::~PluginThread() {
    stopping_ = true;
    Run();
}

void PluginThread::Post(std::function<void()> job) {
    jobs_.push_back(std::move(job));
    if (!stopping_) Run();
}

void PluginThread::Run() {
    while (!jobs_.empty()) {
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        job();
    }
}
#else
PluginThread::PluginThread() : thread_([this] { Run(); }) {}

PluginThread::~PluginThread() {
    {
        std::lock_guard guard(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void PluginThread::Post(std::function<void()> job) {
    {
        std::lock_guard guard(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void PluginThread::Run() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty()) return;  // stopping, nothing left
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job();
    }
}

#endif

}  // namespace game
