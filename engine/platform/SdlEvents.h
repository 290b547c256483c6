#pragma once
// Desktop input: SDL events into eng::Input. Mouse and window coordinates (top left, y down,
// in points) become our pixels (bottom left, y up, drawable pixels on high-DPI screens).
// Touch screens feed real fingers; mouse events SDL makes up from touches are dropped.
// Trackpad pinches become Input pinches; keys and typed text go to Input as they are.
#include <cstdint>
#include <functional>
#include <map>

#include "engine/math/Math.h"

union SDL_Event;

namespace eng {

struct PixelScale {
    int windowW = 1, windowH = 1;      // points
    int drawableW = 1, drawableH = 1;  // pixels
};

enum class WindowRequest { None, ToggleFullscreen };

class SdlEventTranslator {
public:
    SdlEventTranslator();
    // Feeds one event into Input (and Application's focus flag, Engine's quit request).
    WindowRequest Handle(const SDL_Event& e, const PixelScale& scale);
    // Whether a touch device is a screen (fingers are touches) or a trackpad (it moves the
    // mouse; only its pinch counts). Asks SDL; tests replace it.
    std::function<bool(int64_t touchId)> isTouchScreen;

    static Vec2 ToPixels(int x, int y, const PixelScale& s);

private:
    int FingerSlot(int64_t sdlFinger, bool create);
    void ReleaseEverything();
    std::map<int64_t, int> fingers_;  // SDL finger id → our finger id (lowest free first)
    bool leftDown_ = false;
    Vec2 mouse_{0};
};

}  // namespace eng
