#include "engine/input/Input.h"

#include <algorithm>
#include <map>
#include <set>

namespace eng {

namespace {

struct RawTouch {
    int id;
    TouchPhase phase;
    Vec2 pos;
};

struct State {
    std::vector<RawTouch> rawTouches;
    std::map<int, Touch> live;  // fingers currently down, by id
    std::vector<Touch> touches;
    bool mouseDown[3] = {};
    bool mouseDownPrev[3] = {};
    bool mousePressedThisFrame[3] = {};
    bool mouseReleasedThisFrame[3] = {};
    bool mousePressedPending[3] = {};
    bool mouseReleasedPending[3] = {};
    Vec2 mousePos{0};
    Vec2 scroll{0}, scrollPending{0};
    std::set<Key> keys, keysDown, keysUp, pendingDown, pendingUp;
    std::string text, textPending;
    bool mouseIsTouch = true;
    // Synthetic pinch: two fingers that exist for one frame pair (began, moved, ended).
    struct Pinch {
        Vec2 center;
        float spread;
    };
    std::vector<Pinch> pinches;
    int pinchStage = 0;  // 0 none, 1 began sent, 2 moved sent, 3 ended sent
    Pinch curPinch{};
};

State& S() {
    static State s;
    return s;
}

constexpr int PINCH_A = 1000, PINCH_B = 1001;
constexpr float PINCH_BASE = 100.0f;  // half-distance of the fingers when a pinch begins

}  // namespace

void Input::FeedTouch(int fingerId, TouchPhase phase, Vec2 position) { S().rawTouches.push_back({fingerId, phase, position}); }

void Input::FeedMouseButton(int button, bool down, Vec2 position) {
    auto& s = S();
    if (button < 0 || button > 2) return;
    s.mousePos = position;
    if (down && !s.mouseDown[button]) s.mousePressedPending[button] = true;
    if (!down && s.mouseDown[button]) s.mouseReleasedPending[button] = true;
    s.mouseDown[button] = down;
    if (button == 0 && s.mouseIsTouch) FeedTouch(0, down ? TouchPhase::Began : TouchPhase::Ended, position);
}

void Input::FeedMouseMove(Vec2 position) {
    auto& s = S();
    s.mousePos = position;
    if (s.mouseIsTouch && s.mouseDown[0]) FeedTouch(0, TouchPhase::Moved, position);
}

// The wheel is read as notches (mouseScrollDelta), never as synthetic fingers: queued
// fingers would hold the real pointer off the screen for frames after the wheel stopped.
void Input::FeedScroll(Vec2 delta) { S().scrollPending += delta; }

void Input::FeedPinch(Vec2 center, float spreadPixels) { S().pinches.push_back({center, spreadPixels}); }

void Input::FeedKey(Key k, bool down) {
    auto& s = S();
    if (down) s.pendingDown.insert(k);
    else s.pendingUp.insert(k);
}

void Input::FeedText(const std::string& utf8) { S().textPending += utf8; }
void Input::SetMouseIsTouch(bool on) { S().mouseIsTouch = on; }

void Input::BeginFrame() {
    auto& s = S();
    // Ended fingers of the last frame are gone; the others are stationary until moved.
    for (auto it = s.live.begin(); it != s.live.end();) {
        if (it->second.phase == TouchPhase::Ended || it->second.phase == TouchPhase::Canceled)
            it = s.live.erase(it);
        else {
            it->second.phase = TouchPhase::Stationary;
            it->second.deltaPosition = Vec2(0);
            ++it;
        }
    }
    // At most one phase change per finger per frame (moves merge), so that a press and a
    // release fed together still show as Began in one frame and Ended in the next.
    std::vector<RawTouch> later;
    std::map<int, TouchPhase> changed;
    for (auto& r : s.rawTouches) {
        auto ch = changed.find(r.id);
        auto it = s.live.find(r.id);
        bool blocked = ch != changed.end() &&
                       !(r.phase == TouchPhase::Moved && ch->second == TouchPhase::Moved) &&
                       !(r.phase != TouchPhase::Began && ch->second == TouchPhase::Moved);
        if (blocked || (!later.empty() && std::any_of(later.begin(), later.end(), [&](auto& l) { return l.id == r.id; }))) {
            later.push_back(r);
            continue;
        }
        switch (r.phase) {
            case TouchPhase::Began:
                s.live[r.id] = Touch{r.id, TouchPhase::Began, r.pos, Vec2(0), false};
                changed[r.id] = TouchPhase::Began;
                break;
            case TouchPhase::Moved:
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                if (it == s.live.end()) break;  // a finger we never saw go down
                it->second.deltaPosition += r.pos - it->second.position;
                it->second.position = r.pos;
                it->second.phase = r.phase;
                changed[r.id] = r.phase;
                break;
            case TouchPhase::Stationary: break;
        }
    }
    s.rawTouches.swap(later);

    // Synthetic pinch fingers: began at a base spread, then moved by the asked spread, then ended.
    if (s.pinchStage == 0 && !s.pinches.empty()) {
        s.curPinch = s.pinches.front();
        s.pinches.erase(s.pinches.begin());
        Vec2 c = s.curPinch.center;
        s.live[PINCH_A] = Touch{PINCH_A, TouchPhase::Began, c - Vec2(PINCH_BASE, 0), Vec2(0), true};
        s.live[PINCH_B] = Touch{PINCH_B, TouchPhase::Began, c + Vec2(PINCH_BASE, 0), Vec2(0), true};
        s.pinchStage = 1;
    } else if (s.pinchStage == 1) {
        // Fingers never pass each other: a pinch closes at most to 2 px apart.
        float d = std::max(s.curPinch.spread, -(2 * PINCH_BASE - 2)) * 0.5f;
        for (int id : {PINCH_A, PINCH_B}) {
            auto& t = s.live[id];
            Vec2 delta = Vec2(id == PINCH_A ? -d : d, 0);
            t.position += delta;
            t.deltaPosition = delta;
            t.phase = TouchPhase::Moved;
        }
        s.pinchStage = 2;
    } else if (s.pinchStage == 2) {
        for (int id : {PINCH_A, PINCH_B}) s.live[id].phase = TouchPhase::Ended;
        s.pinchStage = 3;
    } else if (s.pinchStage == 3) {
        s.pinchStage = 0;  // one frame without the fingers, as when a hand lifts off
    }

    s.touches.clear();
    for (auto& [id, t] : s.live) s.touches.push_back(t);
    // Real fingers first, in id order; the map is ordered already.

    for (int b = 0; b < 3; b++) {
        s.mousePressedThisFrame[b] = s.mousePressedPending[b];
        s.mouseReleasedThisFrame[b] = s.mouseReleasedPending[b];
        s.mousePressedPending[b] = s.mouseReleasedPending[b] = false;
    }
    s.scroll = s.scrollPending;
    s.scrollPending = Vec2(0);
    s.keysDown = s.pendingDown;
    s.keysUp = s.pendingUp;
    for (Key k : s.pendingDown) s.keys.insert(k);
    for (Key k : s.pendingUp) s.keys.erase(k);
    s.pendingDown.clear();
    s.pendingUp.clear();
    s.text.swap(s.textPending);
    s.textPending.clear();
}

void Input::Reset() { S() = State{}; }

int Input::touchCount() { return static_cast<int>(S().touches.size()); }
Touch Input::GetTouch(int index) {
    auto& t = S().touches;
    if (index < 0 || index >= static_cast<int>(t.size())) return Touch{};
    return t[index];
}
const std::vector<Touch>& Input::touches() { return S().touches; }
bool Input::GetMouseButton(int b) { return b >= 0 && b < 3 && S().mouseDown[b]; }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < 3 && S().mousePressedThisFrame[b]; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < 3 && S().mouseReleasedThisFrame[b]; }
Vec2 Input::mousePosition() { return S().mousePos; }
Vec2 Input::mouseScrollDelta() { return S().scroll; }
bool Input::GetKeyDown(Key k) { return S().keysDown.count(k) > 0; }
bool Input::GetKey(Key k) { return S().keys.count(k) > 0; }
bool Input::GetKeyUp(Key k) { return S().keysUp.count(k) > 0; }
const std::string& Input::inputString() { return S().text; }

}  // namespace eng
