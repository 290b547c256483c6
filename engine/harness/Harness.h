#pragma once
// Headless play for tests, replays and tools: a fixed frame step, time advanced by frames or
// seconds, and touches injected exactly as a player's fingers would arrive.
//
//   eng::Harness h;                      // fresh world, 1920x1080, 60 fps steps
//   eng::SceneManager::LoadScene("fixture_room");
//   h.Frames(2);
//   h.TapObject("Room/Box");             // projects the collider centre through the camera
#include <functional>
#include <string>

#include "engine/math/Math.h"

namespace eng {

class Camera;
class GameObject;

struct HarnessOptions {
    float frameStep = 1.0f / 60.0f;  // seconds per frame
    int screenWidth = 1920;
    int screenHeight = 1080;
    bool resetWorld = true;          // start from an empty world
};

class Harness {
public:
    explicit Harness(HarnessOptions options = {});
    ~Harness();

    void Frame() { Frames(1); }
    void Frames(int n);
    void Seconds(float seconds);
    // Runs frames until pred is true or the time is up; answers pred's last value.
    bool RunUntil(const std::function<bool()>& pred, float maxSeconds);

    // A finger down and up at a screen point (pixels, origin bottom left), one frame apart.
    void Tap(Vec2 screenPoint, int fingerId = 0);
    void Press(Vec2 screenPoint, int fingerId = 0);
    void Release(Vec2 screenPoint, int fingerId = 0);
    // Down at `from`, moved over `frames` frames to `to`, then up.
    void Drag(Vec2 from, Vec2 to, int frames = 10, int fingerId = 0);
    // A two-finger pinch about `center`; positive spread zooms in.
    void Pinch(Vec2 center, float spreadPixels);

    // The screen point of an object: its collider's centre, else its position, through the
    // camera (Camera::main when null). Answers false when the object is missing or behind.
    bool ScreenPointOf(const std::string& path, Vec2& out, Camera* camera = nullptr) const;
    bool ScreenPointOf(GameObject* obj, Vec2& out, Camera* camera = nullptr) const;
    // Taps an object found by path ("Root/child"); answers false (and logs) when it cannot.
    bool TapObject(const std::string& path, Camera* camera = nullptr);
    bool TapObject(GameObject* obj, Camera* camera = nullptr);

    // The centre of a UI element's rectangle in screen pixels; false when it is missing,
    // hidden or not a UI element.
    static bool ScreenPointOfUi(GameObject* obj, Vec2& out);
    // Taps a UI element at its centre, after a frame that lays out what was just opened, only
    // when that point really reaches the element (nothing covers it). False (and logged) otherwise.
    bool TapUi(GameObject* obj);

    const HarnessOptions& options() const { return options_; }

private:
    HarnessOptions options_;
};

}  // namespace eng
