#pragma once
// Input: touches, mouse, wheel and keys, as the game reads them each frame.
//
// The platform (SDL window, headless harness, replay) feeds raw events between frames;
// BeginFrame turns them into this frame's state. On the desktop the left mouse button is
// also finger 0; a trackpad pinch becomes a synthetic two-finger pinch, and the wheel is
// read as notches (mouseScrollDelta).
// Screen coordinates are pixels with the origin at the bottom left, y up.
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position{0};
    Vec2 deltaPosition{0};  // movement since the last frame
    bool synthetic = false; // part of a wheel or trackpad pinch
};

// A drag turns things by its distance, not by its speed: handlers that scale a frame's movement
// multiply by this fixed step instead of the frame time, so 30 and 60 frames a second turn alike.
inline constexpr float DRAG_REFERENCE_STEP = 1.0f / 60.0f;

enum class Key { Unknown, Escape, F11, Enter, Backspace, Left, Right, Up, Down, Space, Tab, Delete, Home, End };

class Input {
public:
    static int touchCount();
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();

    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vec2 mousePosition();
    static Vec2 mouseScrollDelta();

    static bool GetKeyDown(Key k);
    static bool GetKey(Key k);
    static bool GetKeyUp(Key k);
    // UTF-8 text typed this frame (for input fields).
    static const std::string& inputString();

    // ---- fed by the platform, between frames
    static void FeedTouch(int fingerId, TouchPhase phase, Vec2 position);  // Began/Moved/Ended/Canceled
    static void FeedMouseButton(int button, bool down, Vec2 position);
    static void FeedMouseMove(Vec2 position);
    static void FeedScroll(Vec2 delta);
    // A pinch around `center`: the two synthetic fingers move apart by `spreadPixels` (negative: together).
    static void FeedPinch(Vec2 center, float spreadPixels);
    static void FeedKey(Key k, bool down);
    static void FeedText(const std::string& utf8);
    // Mouse-to-finger-0 mapping (on by default; off when a real touch screen is used).
    static void SetMouseIsTouch(bool on);

    // Called by the engine at the start of each frame.
    static void BeginFrame();
    static void Reset();
};

}  // namespace eng
