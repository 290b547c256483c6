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

// A programmer's mistake (a component type registered twice, a child index out of range, a
// parent made its own child): a development build (ROOMLOCK_ASSERTS, on unless CMake is told
// otherwise) prints where and why and stops at once; otherwise the message is logged as an error
// and the caller goes on with its fallback. Answers the condition, so the fallback reads:
//   if (!ENG_ASSERT(i < n, "'%s' has no child %d", name, i)) return nullptr;
// Content faults are not programmer mistakes: they are logged and survived, never asserted.
#define ENG_ASSERT(cond, ...) (static_cast<bool>(cond) || ::eng::detail::AssertFailed(#cond, __FILE__, __LINE__, __VA_ARGS__))
// The same where there is no way on (a null Ref followed): stops in every build.
#define ENG_ASSERT_ALWAYS(cond, msg)                                                    \
    do {                                                                                \
        if (!(cond)) ::eng::detail::Abort(#cond, msg, __FILE__, __LINE__);              \
    } while (0)

namespace eng {
// True in a development build: a failed ENG_ASSERT stops the program.
bool AssertsStop();
}  // namespace eng

namespace eng::detail {
bool AssertFailed(const char* cond, const char* file, int line, const char* fmt, ...) __attribute__((format(printf, 4, 5)));
[[noreturn]] void Abort(const char* cond, const char* msg, const char* file, int line);
}
