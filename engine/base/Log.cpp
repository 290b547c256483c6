/*
 * Formats log messages and hands each one to an optional sink and then, if the switches allow, to
 * stderr. Info, Warning and Error all go through VWrite into Log::Write, where counting, capture
 * and printing happen. The mutex guards the sink with its user pointer and keeps writers from
 * interleaving, while the switches and the error count are atomics read without it. Failed
 * assertions either join this path as errors or print directly and abort.
 */
#include "engine/base/Log.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace eng {
namespace {
std::atomic<bool> gEnabled{true};
std::atomic<bool> gErrorsAlways{false};
std::atomic<int> gErrorCount{0};
std::mutex gMutex;
Log::Sink gSink = nullptr;
void* gSinkUser = nullptr;

void VWrite(LogLevel level, const char* fmt, va_list args) {
    // Formatted messages are cut at 2047 characters; text given straight to Log::Write has no such
    // limit.
    char buf[2048];
    vsnprintf(buf, sizeof buf, fmt, args);
    Log::Write(level, buf);
}
}  // namespace

void Log::Write(LogLevel level, const std::string& text) {
    if (level == LogLevel::Error) gErrorCount++;
    std::lock_guard lock(gMutex);
    // Called with gMutex held, and that mutex is not recursive: a sink must not log or change the
    // sink itself. It runs before the switches are tested, so it receives messages even while the
    // log is off.
    if (gSink) gSink(level, text, gSinkUser);
    bool show = gEnabled || (level == LogLevel::Error && gErrorsAlways);
    if (!show) return;
    const char* tag = level == LogLevel::Error ? "error" : level == LogLevel::Warning ? "warning" : "info";
    std::fprintf(stderr, "[%s] %s\n", tag, text.c_str());
}

void Log::Info(const char* fmt, ...) {
    va_list a;
    va_start(a, fmt);
    VWrite(LogLevel::Info, fmt, a);
    va_end(a);
}
void Log::Warning(const char* fmt, ...) {
    va_list a;
    va_start(a, fmt);
    VWrite(LogLevel::Warning, fmt, a);
    va_end(a);
}
void Log::Error(const char* fmt, ...) {
    va_list a;
    va_start(a, fmt);
    VWrite(LogLevel::Error, fmt, a);
    va_end(a);
}
void Log::SetEnabled(bool enabled) { gEnabled = enabled; }
bool Log::IsEnabled() { return gEnabled; }
void Log::SetErrorsAlwaysShown(bool shown) { gErrorsAlways = shown; }
void Log::SetSink(Sink sink, void* user) {
    // The function and its user pointer change under one lock, so a writer cannot pair a new sink
    // with the old pointer.
    std::lock_guard lock(gMutex);
    gSink = sink;
    gSinkUser = user;
}
Log::Sink Log::CurrentSink(void** user) {
    std::lock_guard lock(gMutex);
    if (user) *user = gSinkUser;
    return gSink;
}
int Log::ErrorCount() { return gErrorCount; }

#ifndef ROOMLOCK_ASSERTS
#define ROOMLOCK_ASSERTS 1
#endif
bool AssertsStop() { return ROOMLOCK_ASSERTS != 0; }

namespace detail {
bool AssertFailed(const char* cond, const char* file, int line, const char* fmt, ...) {
    char text[1024];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    if (!AssertsStop()) {
        Log::Error("%s (a programmer's mistake: %s at %s:%d)", text, cond, file, line);
        return false;
    }
    // Goes straight to stderr, so the reason is printed even when the log is switched off.
    std::fprintf(stderr, "assertion failed: %s (%s) at %s:%d\n", text, cond, file, line);
    std::abort();
}
void Abort(const char* cond, const char* msg, const char* file, int line) {
    std::fprintf(stderr, "assertion failed: %s (%s) at %s:%d\n", msg, cond, file, line);
    std::abort();
}
}  // namespace detail
}  // namespace eng
