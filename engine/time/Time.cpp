/*
 * Keeps the frame clocks, advanced once per BeginFrame, beside a steady wall clock that Reset
 * leaves alone.
 */
#include "engine/time/Time.h"

#include <chrono>

namespace eng {
namespace {
const auto gStart = std::chrono::steady_clock::now();
}
float Time::realtimeSinceStartup() {
    return std::chrono::duration<float>(std::chrono::steady_clock::now() - gStart).count();
}
void Time::BeginFrame(float unscaledDelta) {
    if (unscaledDelta < 0) unscaledDelta = 0;
    // A long stall (debugger, window drag) must not teleport everything.
    if (unscaledDelta > 0.25f) unscaledDelta = 0.25f;
    unscaledDeltaTime_ = unscaledDelta;
    // With a time scale of 0.5, a 2 s stall is cut to 0.25 and adds 0.125 to scaled time.
    deltaTime_ = unscaledDelta * timeScale_;
    unscaledTime_ += unscaledDelta;
    time_ += deltaTime_;
    frameCount_++;
}
void Time::Reset() {
    time_ = unscaledTime_ = 0;
    deltaTime_ = unscaledDeltaTime_ = 0;
    timeScale_ = 1;
    frameCount_ = 0;
    targetFrameRate_ = 60;
}
}  // namespace eng
