#pragma once
// The engine log. One global switch (the game turns it off at start-up); errors still
// reach the log file of a test or replay run when `forceErrors` is set.
#include <cstdarg>
#include <string>

namespace eng {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    static void Info(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
    static void Warning(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
    static void Error(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
    static void Write(LogLevel level, const std::string& text);

    // The global switch of the engine log (on by default).
    static void SetEnabled(bool enabled);
    static bool IsEnabled();
    // Content errors are shown even while the log is off when this is set (tests, --log).
    static void SetErrorsAlwaysShown(bool shown);

    // Tests capture what was logged.
    using Sink = void (*)(LogLevel, const std::string&, void* user);
    static void SetSink(Sink sink, void* user);
    // The sink set now (to put it back after capturing for a while).
    static Sink CurrentSink(void** user);
    static int ErrorCount();  // errors written since start (counted even when off)
};

}  // namespace eng

// A programmer's mistake: stays on in every build, prints where and why, aborts.
#define ENG_ASSERT(cond, msg)                                                           \
    do {                                                                                \
        if (!(cond)) ::eng::detail::AssertFailed(#cond, msg, __FILE__, __LINE__);       \
    } while (0)

namespace eng::detail {
[[noreturn]] void AssertFailed(const char* cond, const char* msg, const char* file, int line);
}
