#pragma once
// AdPlayCallback: the game's answer object for one advert request. The plugin calls OnResult
// once, from any thread; the action is never run there but queued on MainPool for the next
// frame of the main loop.
#include <cstdint>
#include <functional>

namespace game {

class AdPlayCallback {
public:
    explicit AdPlayCallback(std::function<void(bool)> _callback);

    std::function<void(bool)> callback;  // may be empty: the answer is then dropped

    // Any thread.
    void OnResult(bool ret);

private:
    uint64_t generation_;  // MainPool's, when the request was made
};

}  // namespace game
