#pragma once
// EventSystem: pointer and selection events for the UI, once a frame (FramePhase::Input).
//
// Every finger (and the mouse, for hovering and the wheel) is raycast against the canvases;
// the topmost graphic with raycastTarget on, inside its masks and in groups that block
// raycasts, is what the pointer is over. Events go to that object or its nearest parent that
// handles them (see EventInterfaces.h):
// - press: PointerDown to the down handler (or the click handler when there is none), the
//   object becomes selected (Select/Deselect), a drag handler is noted;
// - moving more than pixelDragThreshold starts a drag (BeginDrag, Drag..., EndDrag); a drag
//   cancels the click, and a press handler other than the drag handler gets its PointerUp;
// - release: PointerUp to the pressed handler; PointerClick when the release is over the
//   same click handler as the press;
// - Enter and Exit when an object first gains a pointer over it and when it loses the last
//   one (the mouse and a finger over the same button give one Enter);
// - UpdateSelected every frame to the selected object.
// Objects under a CanvasGroup that is not interactable still catch the pointer (taps never
// fall through) but receive no events.
#include "engine/math/Math.h"

namespace eng {

class GameObject;

class EventSystem {
public:
    // Is the pointer (the mouse for -1, else that finger) over a UI element this frame?
    static bool IsPointerOverGameObject(int pointerId = -1);
    static GameObject* currentSelectedGameObject();
    static void SetSelectedGameObject(GameObject* obj);
    // The UI object under a screen point, or null.
    static GameObject* RaycastObject(Vec2 screen);

    static inline float pixelDragThreshold = 10;  // pixels

    // The frame step (installed as an Engine hook) and the reset of all pointer state.
    static void Process();
    static void Reset();
};

}  // namespace eng
