/*
 * Gathers content error messages in one process-wide list, in report order, until it is cleared.
 * Every access takes the same mutex, and readers get copies, so no reference to the list outlives
 * the lock.
 */
#include "game/core/FatalContentError.h"

#include <mutex>

#include "engine/base/Log.h"
#include "engine/frame/Engine.h"

namespace game {

namespace {
std::mutex gMutex;
// Callers must hold gMutex while they use the returned reference.
std::vector<std::string>& Store() {
    static std::vector<std::string> messages;
    return messages;
}
}  // namespace

void FatalContentError::Report(const std::string& message) {
    // A world reset (tests) starts clean, like a new run.
    static const bool hooked = [] {
        eng::Engine::AddResetHook("game.FatalContentError", [] { Clear(); });
        return true;
    }();
    (void)hooked;
    // Logged before locking, so the mutex is not held while the log runs.
    eng::Log::Error("content error: %s", message.c_str());
    std::lock_guard lock(gMutex);
    Store().push_back(message);
}

bool FatalContentError::HasError() {
    std::lock_guard lock(gMutex);
    return !Store().empty();
}

std::string FatalContentError::Message() {
    std::lock_guard lock(gMutex);
    std::string out;
    for (auto& m : Store()) {
        if (!out.empty()) out += '\n';
        out += m;
    }
    return out;
}

std::vector<std::string> FatalContentError::Messages() {
    std::lock_guard lock(gMutex);
    return Store();
}

void FatalContentError::Clear() {
    std::lock_guard lock(gMutex);
    Store().clear();
}

}  // namespace game
