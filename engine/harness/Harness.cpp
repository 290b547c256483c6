/*
 * Drives the engine without a person at the controls, by queuing touches in Input and then
 * stepping frames of a fixed length. Time moves only through Frames, which the waits and the
 * gestures all end up calling. A gesture feeds its touch first and steps afterwards, because a
 * queued touch becomes visible when the next frame begins. Taps on objects and UI elements are
 * first turned into a screen point and then sent as ordinary finger taps.
 */
#include "engine/harness/Harness.h"

#include <functional>

#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/frame/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/serialize/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace eng {

Harness::Harness(HarnessOptions options) : options_(options) {
    // With resetWorld off, the harness joins the world that already exists and leaves it standing
    // when it is destroyed.
    if (options_.resetWorld) Engine::ResetWorld();
    Screen::SetSize(options_.screenWidth, options_.screenHeight);
    SceneManager::SetDeterministic(true);
}

Harness::~Harness() {
    if (options_.resetWorld) Engine::ResetWorld();
}

void Harness::Frames(int n) {
    for (int i = 0; i < n; i++) Engine::Step(options_.frameStep);
}

void Harness::Seconds(float seconds) {
    // Rounds up to whole frames, less a sliver for float noise: at 60 steps a second 0.02 s is 1.2
    // frames and runs 2, while 0.5 s stays at 30 even if the division lands just above it. Zero
    // seconds still runs one frame.
    int n = static_cast<int>(std::ceil(seconds / options_.frameStep - 1e-4f));
    Frames(std::max(n, 1));
}

// The condition is tested before the first frame and again after the last one, so one that already
// holds costs no frames.
bool Harness::RunUntil(const std::function<bool()>& pred, float maxSeconds) {
    float t = 0;
    while (!pred()) {
        if (t >= maxSeconds) return false;
        Frame();
        t += options_.frameStep;
    }
    return true;
}

void Harness::Press(Vec2 p, int fingerId) {
    Input::FeedTouch(fingerId, TouchPhase::Began, p);
    Frame();
}
void Harness::Release(Vec2 p, int fingerId) {
    Input::FeedTouch(fingerId, TouchPhase::Ended, p);
    Frame();
}
void Harness::Tap(Vec2 p, int fingerId) {
    Press(p, fingerId);
    Release(p, fingerId);
}

void Harness::Drag(Vec2 from, Vec2 to, int frames, int fingerId) {
    Press(from, fingerId);
    frames = std::max(frames, 1);
    for (int i = 1; i <= frames; i++) {
        // The last step has i equal to frames and lands on the end point, so the release adds no
        // movement of its own.
        Input::FeedTouch(fingerId, TouchPhase::Moved, from + (to - from) * (static_cast<float>(i) / frames));
        Frame();
    }
    Release(to, fingerId);
}

void Harness::Pinch(Vec2 center, float spread) {
    Input::FeedPinch(center, spread);
    // Input spends one frame each on fingers down, moved, lifted and gone; after the fourth it can
    // start another pinch.
    Frames(4);
}

bool Harness::ScreenPointOf(GameObject* obj, Vec2& out, Camera* camera) const {
    if (!obj) return false;
    if (!camera) camera = Camera::main();
    if (!camera) {
        Log::Error("harness: no camera to tap through");
        return false;
    }
    Vec3 world = obj->transform()->position();
    if (auto* col = obj->GetComponent<Collider>()) world = col->WorldCenter();
    Vec3 s = camera->WorldToScreenPoint(world);
    if (s.z <= 0) return false;
    out = Vec2(s);
    return true;
}

bool Harness::ScreenPointOf(const std::string& path, Vec2& out, Camera* camera) const {
    GameObject* obj = GameObject::Find(path);
    if (!obj) {
        Log::Error("harness: no active object at '%s'", path.c_str());
        return false;
    }
    return ScreenPointOf(obj, out, camera);
}

bool Harness::TapObject(GameObject* obj, Camera* camera) {
    Vec2 p;
    if (!ScreenPointOf(obj, p, camera)) return false;
    Tap(p);
    return true;
}

bool Harness::TapObject(const std::string& path, Camera* camera) {
    GameObject* obj = GameObject::Find(path);
    if (!obj) {
        Log::Error("harness: no active object at '%s'", path.c_str());
        return false;
    }
    return TapObject(obj, camera);
}

bool Harness::ScreenPointOfUi(GameObject* obj, Vec2& out) {
    if (!obj || !obj->IsActiveInHierarchy()) return false;
    auto* rt = RectTransform::Of(obj);
    if (!rt) return false;
    Vec3 c[4];
    rt->GetWorldCorners(c);
    out = Vec2((c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f);
    return true;
}

bool Harness::TapUi(GameObject* obj) {
    if (!obj || !obj->IsActiveInHierarchy()) {
        Log::Error("harness: tap on a missing or hidden UI element %s", obj ? obj->name.c_str() : "");
        return false;
    }
    Frame();  // lay out what was just opened
    Vec2 mid;
    if (!ScreenPointOfUi(obj, mid)) return false;
    GameObject* hit = EventSystem::RaycastObject(mid);
    bool onIt = false;
    // The ray may hit a child, such as a label on a button, so any hit whose parent chain leads to
    // obj counts.
    for (GameObject* o = hit; o; o = o->Parent())
        if (o == obj) onIt = true;
    if (!onIt) {
        Log::Error("harness: tap on %s would hit %s", obj->name.c_str(), hit ? hit->name.c_str() : "nothing");
        return false;
    }
    Tap(mid);
    Frame();
    return true;
}

}  // namespace eng
