#pragma once
// FatalContentError: the channel for content the game cannot run without (a missing or
// malformed table). Loaders report here instead of running on half-loaded data; the main loop
// shows the messages on a plain error screen and exits cleanly.
#include <string>
#include <vector>

namespace game {

class FatalContentError {
public:
    // Records the message (it should name the file, the position and the reason) and logs it
    // as an error, which --log shows even while the engine log is off.
    static void Report(const std::string& message);
    static bool HasError();
    // Every message in report order, one per line.
    static std::string Message();
    static std::vector<std::string> Messages();
    static void Clear();
};

}  // namespace game
