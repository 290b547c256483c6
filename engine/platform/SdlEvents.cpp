/*
 * Translates SDL events one at a time into calls on Input. Handle is the way in: it drops mouse
 * events that SDL derives from touches, turns positions into bottom-up drawable pixels and feeds
 * the result. Between events the translator remembers the fingers that are down, the left button
 * and the last mouse position, so that losing focus can release what is held. Fullscreen is not
 * switched here; the wish goes back to the caller as the return value.
 */
#include "engine/platform/SdlEvents.h"

#include <SDL.h>

#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/frame/Engine.h"

namespace eng {

namespace {

// Starts true, so HasFocus answers true until SDL reports a loss.
bool gHasFocus = true;

// Handle ignores Unknown keys. A key added here also belongs in the list in ReleaseEverything, or
// it stays held when focus goes away.
Key KeyOf(SDL_Keycode k) {
    switch (k) {
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_F11: return Key::F11;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Enter;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_SPACE: return Key::Space;
    case SDLK_TAB: return Key::Tab;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_HOME: return Key::Home;
    case SDLK_END: return Key::End;
    default: return Key::Unknown;
    }
}

// Held editing keys repeat (a held Backspace keeps deleting); the others act once per press.
bool Repeats(Key k) {
    return k == Key::Backspace || k == Key::Delete || k == Key::Left || k == Key::Right || k == Key::Up || k == Key::Down;
}

// SDL numbers the middle button 2 and the right one 3; Input has them the other way round, from 0.
// Extra buttons give -1, which Handle skips.
int MouseButton(uint8_t sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
    }
}

}  // namespace

bool Application::HasFocus() { return gHasFocus; }

SdlEventTranslator::SdlEventTranslator() {
    isTouchScreen = [](int64_t id) { return SDL_GetTouchDeviceType(static_cast<SDL_TouchID>(id)) == SDL_TOUCH_DEVICE_DIRECT; };
}

// With a 1280x720 window on a 2560x1440 drawable both factors are 2, so point (0, 0) becomes pixel
// (1, 1439). The max keeps a zero-sized window from dividing by zero.
Vec2 SdlEventTranslator::ToPixels(int x, int y, const PixelScale& s) {
    float sx = static_cast<float>(s.drawableW) / static_cast<float>(std::max(s.windowW, 1));
    float sy = static_cast<float>(s.drawableH) / static_cast<float>(std::max(s.windowH, 1));
    // The centre of the pointed-at point, measured from the bottom.
    return {(static_cast<float>(x) + 0.5f) * sx, static_cast<float>(s.drawableH) - (static_cast<float>(y) + 0.5f) * sy};
}

int SdlEventTranslator::FingerSlot(int64_t sdlFinger, bool create) {
    auto it = fingers_.find(sdlFinger);
    if (it != fingers_.end()) return it->second;
    if (!create) return -1;
    int slot = 0;
    // Tries slots upward until no finger holds the candidate: with 0 and 2 in use, 0 is taken, 1
    // is free, and 1 is the answer.
    for (bool taken = true; taken; slot += taken ? 1 : 0) {
        taken = false;
        for (auto& [id, s] : fingers_)
            if (s == slot) taken = true;
    }
    fingers_[sdlFinger] = slot;
    return slot;
}

void SdlEventTranslator::ReleaseEverything() {
    // Whatever was held when focus went away would otherwise stay held for good.
    if (leftDown_) Input::FeedMouseButton(0, false, mouse_);
    leftDown_ = false;
    for (int b = 1; b < 3; b++)
        if (Input::GetMouseButton(b)) Input::FeedMouseButton(b, false, mouse_);
    // Finger positions are not stored, so the cancel carries the last mouse position. Once the map
    // is cleared, later moves or lifts of these fingers find no slot and are dropped.
    for (auto& [id, slot] : fingers_) Input::FeedTouch(slot, TouchPhase::Canceled, mouse_);
    fingers_.clear();
    for (Key k : {Key::Escape, Key::F11, Key::Enter, Key::Backspace, Key::Left, Key::Right, Key::Up, Key::Down, Key::Space,
                  Key::Tab, Key::Delete, Key::Home, Key::End})
        if (Input::GetKey(k)) Input::FeedKey(k, false);
}

WindowRequest SdlEventTranslator::Handle(const SDL_Event& e, const PixelScale& scale) {
    switch (e.type) {
    case SDL_QUIT:
        Engine::quitRequested = true;
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            gHasFocus = false;
            Application::focusLost = true;
            ReleaseEverything();
            // Runs last, so the callback already sees the focus flags set and the held input
            // released.
            if (Application::onFocusLost) Application::onFocusLost();
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            gHasFocus = true;
        }
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        // While a finger is down, a real mouse event leaves this setting as the touch made it.
        if (fingers_.empty()) Input::SetMouseIsTouch(true);
        mouse_ = ToPixels(e.motion.x, e.motion.y, scale);
        Input::FeedMouseMove(mouse_);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        int b = MouseButton(e.button.button);
        if (b < 0) break;
        if (fingers_.empty()) Input::SetMouseIsTouch(true);
        bool down = e.type == SDL_MOUSEBUTTONDOWN;
        mouse_ = ToPixels(e.button.x, e.button.y, scale);
        if (b == 0) leftDown_ = down;
        Input::FeedMouseButton(b, down, mouse_);
        break;
    }
    case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
        // Flipped (natural) scrolling arrives with its sign reversed; this turns it back.
        float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        Input::FeedScroll(Vec2(e.wheel.preciseX, e.wheel.preciseY) * flip);
        break;
    }
    case SDL_MULTIGESTURE: {
        if (isTouchScreen(e.mgesture.touchId)) break;  // a screen's fingers arrive as touches already
        // Gesture and finger positions run from 0 to 1 with y down: y = 0.25 on a 1440-pixel
        // drawable is 1080 from the bottom.
        Vec2 c(e.mgesture.x * static_cast<float>(scale.drawableW), (1.0f - e.mgesture.y) * static_cast<float>(scale.drawableH));
        // dDist is a fraction too; scaled by the diagonal, 0.1 on 1600x1200 is 200 pixels.
        float diagonal = std::sqrt(static_cast<float>(scale.drawableW * scale.drawableW + scale.drawableH * scale.drawableH));
        if (e.mgesture.dDist != 0) Input::FeedPinch(c, e.mgesture.dDist * diagonal);
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        if (!isTouchScreen(e.tfinger.touchId)) break;  // a trackpad moves the mouse instead
        Input::SetMouseIsTouch(false);
        Vec2 p(e.tfinger.x * static_cast<float>(scale.drawableW), (1.0f - e.tfinger.y) * static_cast<float>(scale.drawableH));
        int64_t id = static_cast<int64_t>(e.tfinger.fingerId);
        if (e.type == SDL_FINGERDOWN) {
            Input::FeedTouch(FingerSlot(id, true), TouchPhase::Began, p);
        } else {
            int slot = FingerSlot(id, false);
            if (slot < 0) break;  // a finger that went down before we were watching
            Input::FeedTouch(slot, e.type == SDL_FINGERUP ? TouchPhase::Ended : TouchPhase::Moved, p);
            // Erased only after the slot was used for Ended; the next finger down may then get the
            // same number.
            if (e.type == SDL_FINGERUP) fingers_.erase(id);
        }
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        Key k = KeyOf(e.key.keysym.sym);
        if (k == Key::Unknown) break;
        bool down = e.type == SDL_KEYDOWN;
        // Only repeated presses are filtered; a release has to pass, or the key would stay held.
        if (down && e.key.repeat && !Repeats(k)) break;
        Input::FeedKey(k, down);
        if (k == Key::F11 && down && !e.key.repeat) return WindowRequest::ToggleFullscreen;
        // Either Alt key counts. Input has been fed the Enter press by now as well.
        if (k == Key::Enter && down && !e.key.repeat && (e.key.keysym.mod & KMOD_ALT)) return WindowRequest::ToggleFullscreen;
        break;
    }
    case SDL_TEXTINPUT:
        Input::FeedText(e.text.text);
        break;
    default:
        break;
    }
    return WindowRequest::None;
}

}  // namespace eng
