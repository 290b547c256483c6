#pragma once
// What pointer and selection handlers receive.
#include "engine/base/Object.h"
#include "engine/math/Math.h"

namespace eng {

class GameObject;

struct BaseEventData {
    bool used = false;
};

struct PointerEventData : BaseEventData {
    int pointerId = -1;           // -1 the mouse, else the finger id
    Vec2 position{0};             // pixels, origin bottom left
    Vec2 pressPosition{0};
    Vec2 delta{0};                // movement since the last frame
    Vec2 scrollDelta{0};          // wheel notches (scroll events)
    Ref<GameObject> pointerEnter;     // the object the pointer is over (the hit graphic's)
    Ref<GameObject> pointerPress;     // the handler that received the press
    Ref<GameObject> rawPointerPress;  // the object hit by the press
    Ref<GameObject> pointerDrag;      // the drag handler, if any
    bool dragging = false;
    bool eligibleForClick = false;
    float clickTime = 0;  // unscaled seconds of the last click
    int clickCount = 0;
};

}  // namespace eng
