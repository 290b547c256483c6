/*
 * Turns the frame's touches and mouse state into calls on handler components. Process runs each
 * finger through Press, Move and Release, then lets the mouse hover and scroll, and last updates
 * the selected object. These steps find a handler by climbing from the hit object to its parents,
 * and Send makes the calls. Pointers, hover counts and the selection live in one shared state,
 * which holds objects through Ref because a handler may destroy them.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <vector>

#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/UiSystem.h"

namespace eng {

namespace {

struct Pointer {
    PointerEventData data;
    Ref<GameObject> clickPress;     // the click handler under the press
    std::vector<Ref<GameObject>> hovered;  // the hit object and its parents, counted as entered
};

struct State {
    std::map<int, Pointer> fingers;
    Pointer mouse;
    bool mouseSeen = false;
    Vec2 lastMouse{0};
    // By instance id, how many pointers are over each object. Fingers and the mouse share the
    // counts, so a second pointer arriving sends no second Enter.
    std::unordered_map<uint64_t, std::pair<Ref<GameObject>, int>> enterCounts;
    Ref<GameObject> selected;
    // True while Select and Deselect handlers run; SetSelectedGameObject refuses calls meanwhile.
    bool selecting = false;
};

State& S() {
    static State s;
    return s;
}

template <class H>
bool HasHandler(GameObject* o) {
    for (auto& c : o->Components())
        if (c->IsAlive() && c->IsActiveAndEnabled() && dynamic_cast<H*>(c.get())) return true;
    return false;
}

// The object itself or its nearest parent with a handler of kind H.
template <class H>
GameObject* HandlerOf(GameObject* go) {
    for (GameObject* o = go; o; o = o->Parent())
        if (o->IsAlive() && HasHandler<H>(o)) return o;
    return nullptr;
}

// Calls every enabled handler of kind H on the object; handlers may destroy anything.
template <class H, class F>
void Send(GameObject* o, F fn) {
    if (!o || !o->IsAlive()) return;
    // Collected before the first call, because a handler may add or remove components while we
    // would be walking them. The Ref tells whether the component behind the plain H pointer still
    // exists, and each is checked again just before its call.
    std::vector<std::pair<Ref<Component>, H*>> targets;
    for (auto& c : o->Components())
        if (c->IsAlive() && c->IsActiveAndEnabled())
            if (auto* h = dynamic_cast<H*>(c.get())) targets.emplace_back(Ref<Component>(c.get()), h);
    for (auto& [ref, h] : targets)
        if (ref && ref->IsActiveAndEnabled()) fn(h);
}

GameObject* HitObject(Vec2 screen) {
    UiRaycastHit hit;
    if (!UiSystem::Raycast(screen, hit)) return nullptr;
    return hit.interactable ? hit.gameObject : nullptr;  // a disabled group catches, but says nothing
}

bool Contains(const std::vector<Ref<GameObject>>& v, GameObject* o) {
    return std::any_of(v.begin(), v.end(), [o](const Ref<GameObject>& r) { return r.Get() == o; });
}

// Moves a pointer's hover to `go` (null: nothing), sending Exit to objects that lose their
// last pointer and Enter to objects that gain their first.
void UpdateHover(Pointer& p, GameObject* go) {
    auto& s = S();
    // The whole parent chain counts as hovered. Moving from button A to button B in the same panel
    // sends Exit to A and Enter to B, and nothing to the panel, which is in both chains.
    std::vector<Ref<GameObject>> chain;
    for (GameObject* o = go; o; o = o->Parent()) chain.emplace_back(o);
    std::vector<Ref<GameObject>> left, entered;
    for (auto& r : p.hovered)
        if (!r || !Contains(chain, r.Get())) left.push_back(r);
    for (auto& r : chain)
        if (!Contains(p.hovered, r.Get())) entered.push_back(r);
    // Stored before any handler runs, so handlers already see the new pointerEnter.
    p.hovered = chain;
    p.data.pointerEnter = go;
    for (auto& r : left) {
        if (!r) continue;
        auto it = s.enterCounts.find(r->GetInstanceID());
        if (it == s.enterCounts.end()) continue;
        // Another pointer is still over the object, so it gets no Exit yet.
        if (--it->second.second > 0) continue;
        s.enterCounts.erase(it);
        Send<IPointerExitHandler>(r.Get(), [&](IPointerExitHandler* h) { h->OnPointerExit(p.data); });
    }
    for (auto& r : entered) {
        if (!r) continue;
        // A new entry starts with a count of 0, so the first pointer brings it to 1 and sends
        // Enter.
        auto& entry = s.enterCounts[r->GetInstanceID()];
        entry.first = r;
        if (++entry.second > 1) continue;
        Send<IPointerEnterHandler>(r.Get(), [&](IPointerEnterHandler* h) { h->OnPointerEnter(p.data); });
    }
}

// Starts a press: hover first, then selection, then the down handler, and last the notice to a
// possible drag handler. What it records here decides what Move and Release send later.
void Press(Pointer& p, Vec2 pos) {
    auto& d = p.data;
    d.position = d.pressPosition = pos;
    d.delta = Vec2(0);
    d.dragging = false;
    d.eligibleForClick = true;
    d.used = false;
    // Handlers may destroy anything, this object included: hold it weakly between calls.
    Ref<GameObject> hit = HitObject(pos);
    UpdateHover(p, hit.Get());
    // Pressing empty space, or an object with no select handler on it or above it, clears the
    // selection.
    EventSystem::SetSelectedGameObject(hit ? HandlerOf<ISelectHandler>(hit.Get()) : nullptr);
    // Read again from the weak reference, since the hover and selection handlers above may have
    // destroyed the object.
    GameObject* go = hit.Get();
    Ref<GameObject> down = go ? HandlerOf<IPointerDownHandler>(go) : nullptr;
    Ref<GameObject> click = go ? HandlerOf<IPointerClickHandler>(go) : nullptr;
    d.rawPointerPress = go;
    // Without a down handler the click handler's object stands in, so it can still get OnPointerUp
    // on release.
    d.pointerPress = down ? down : click;
    // Kept apart from pointerPress: a child may take the press while its parent takes the click.
    p.clickPress = click;
    d.pointerDrag = go ? HandlerOf<IDragHandler>(go) : nullptr;
    if (down) Send<IPointerDownHandler>(down.Get(), [&](IPointerDownHandler* h) { h->OnPointerDown(d); });
    if (d.pointerDrag)
        Send<IInitializePotentialDragHandler>(d.pointerDrag.Get(), [&](IInitializePotentialDragHandler* h) {
            h->OnInitializePotentialDrag(d);
        });
}

void Move(Pointer& p, Vec2 pos, bool pressed) {
    auto& d = p.data;
    d.delta = pos - d.position;
    d.position = pos;
    // An unpressed pointer only records its position; Process updates the mouse's hover itself, as
    // it needs the hit object for the wheel too.
    if (!pressed) return;
    UpdateHover(p, HitObject(pos));
    // Measured from where the press began, not from the last frame, so slow movement adds up. With
    // a threshold of 10, steps of 3 pixels start the drag on the fourth one.
    if (d.pointerDrag && !d.dragging && glm::length(pos - d.pressPosition) >= EventSystem::pixelDragThreshold) {
        d.dragging = true;
        Send<IBeginDragHandler>(d.pointerDrag.Get(), [&](IBeginDragHandler* h) { h->OnBeginDrag(d); });
        // A drag is not a tap: the press handler lets go and no click follows.
        if (d.pointerPress && d.pointerPress != d.pointerDrag) {
            GameObject* pressed = d.pointerPress.Get();
            Send<IPointerUpHandler>(pressed, [&](IPointerUpHandler* h) { h->OnPointerUp(d); });
            d.pointerPress = nullptr;
        }
        // Applies also when one object handles both press and drag. That object keeps pointerPress
        // and gets its OnPointerUp from Release.
        d.eligibleForClick = false;
        p.clickPress = nullptr;
    }
    // The frame that begins a drag goes on to send OnDrag as well; a finger at rest sends none.
    if (d.dragging && d.delta != Vec2(0) && d.pointerDrag)
        Send<IDragHandler>(d.pointerDrag.Get(), [&](IDragHandler* h) { h->OnDrag(d); });
}

// Ends a press in the order up, click, end of drag. A canceled one still sends up and end of drag,
// so that handlers can undo their pressed state, but no click.
void Release(Pointer& p, Vec2 pos, bool canceled) {
    auto& d = p.data;
    // The last movement is handled first: it can still start a drag, which then rules out the
    // click.
    Move(p, pos, true);
    Ref<GameObject> hit = canceled ? nullptr : HitObject(pos);
    if (d.pointerPress) Send<IPointerUpHandler>(d.pointerPress.Get(), [&](IPointerUpHandler* h) { h->OnPointerUp(d); });
    GameObject* click = hit ? HandlerOf<IPointerClickHandler>(hit.Get()) : nullptr;
    // The handlers found at press and at release must be the same object. Sliding from a button's
    // label to its icon still clicks, as both lead up to the button.
    if (!canceled && d.eligibleForClick && p.clickPress && p.clickPress.Get() == click) {
        float now = Time::realtimeSinceStartup();
        d.clickCount = now - d.clickTime < 0.3f ? d.clickCount + 1 : 1;
        d.clickTime = now;
        Send<IPointerClickHandler>(click, [&](IPointerClickHandler* h) { h->OnPointerClick(d); });
    }
    if (d.dragging && d.pointerDrag) Send<IEndDragHandler>(d.pointerDrag.Get(), [&](IEndDragHandler* h) { h->OnEndDrag(d); });
    // Cleared only after the calls above, whose handlers may read these fields.
    d.dragging = false;
    d.eligibleForClick = false;
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
    d.pointerDrag = nullptr;
    p.clickPress = nullptr;
    UpdateHover(p, nullptr);  // a lifted finger is over nothing
}

}  // namespace

void EventSystem::Process() {
    auto& s = S();
    // Hits are tested against a fresh layout (elements made since the last frame are placed),
    // but only when some pointer needs testing this frame.
    Vec2 mouseNow = Input::mousePosition();
    bool mouseBusy = s.mouseSeen && (mouseNow != s.lastMouse || Input::mouseScrollDelta() != Vec2(0));
    if (!Input::touches().empty() || mouseBusy || (!s.mouseSeen && mouseNow != Vec2(0))) UiSystem::UpdateLayout();
    s.lastMouse = mouseNow;

    // Finger ids seen this frame; a finger in the state but not in here has vanished.
    std::vector<int> present;
    for (const Touch& t : Input::touches()) {
        if (t.synthetic) continue;
        present.push_back(t.fingerId);
        // Must be asked before the line below, which creates the entry if it is missing.
        bool known = s.fingers.count(t.fingerId) > 0;
        Pointer& p = s.fingers[t.fingerId];
        p.data.pointerId = t.fingerId;
        switch (t.phase) {
            case TouchPhase::Began: Press(p, t.position); break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                // A finger first seen in mid-touch, for instance after Reset, counts as pressed
                // where it is now.
                if (!known) Press(p, t.position);
                else Move(p, t.position, true);
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                // A finger that ends without having been seen before sends nothing.
                if (known) Release(p, t.position, t.phase == TouchPhase::Canceled);
                s.fingers.erase(t.fingerId);
                break;
        }
    }
    // Fingers that vanished without an end (input reset) let go without a click.
    for (auto it = s.fingers.begin(); it != s.fingers.end();) {
        if (std::find(present.begin(), present.end(), it->first) == present.end()) {
            Release(it->second, it->second.data.position, true);
            it = s.fingers.erase(it);
        } else {
            ++it;
        }
    }

    // The mouse hovers and scrolls.
    Vec2 mp = Input::mousePosition();
    // A position of exactly (0, 0) with no button down is taken as no mouse yet. Once seen, the
    // mouse stays seen until Reset.
    if (mp != Vec2(0) || Input::GetMouseButton(0)) s.mouseSeen = true;
    if (s.mouseSeen) {
        s.mouse.data.pointerId = -1;
        // Passed as not pressed, so the mouse starts no press or drag here.
        Move(s.mouse, mp, false);
        GameObject* over = HitObject(mp);
        UpdateHover(s.mouse, over);
        Vec2 wheel = Input::mouseScrollDelta();
        if (wheel != Vec2(0) && over)
            if (GameObject* h = HandlerOf<IScrollHandler>(over)) {
                // Set only for the length of the scroll call, so later hover events carry no wheel
                // movement.
                s.mouse.data.scrollDelta = wheel;
                Send<IScrollHandler>(h, [&](IScrollHandler* sh) { sh->OnScroll(s.mouse.data); });
                s.mouse.data.scrollDelta = Vec2(0);
            }
    }

    // A selected object that is inactive stays selected but gets no updates.
    if (GameObject* sel = s.selected.Get(); sel && sel->IsActiveInHierarchy()) {
        BaseEventData e;
        Send<IUpdateSelectedHandler>(sel, [&](IUpdateSelectedHandler* h) { h->OnUpdateSelected(e); });
    }
}

// A negative id asks for the mouse, others for the finger with that id; a finger that is not
// touching answers false. Disabled groups count as hit, because interactable is not looked at.
bool EventSystem::IsPointerOverGameObject(int pointerId) {
    UiRaycastHit hit;
    if (pointerId < 0) {
        if (!S().mouseSeen && Input::mousePosition() == Vec2(0) && !Input::GetMouseButton(0)) return false;
        return UiSystem::Raycast(Input::mousePosition(), hit);
    }
    for (const Touch& t : Input::touches())
        if (t.fingerId == pointerId) return UiSystem::Raycast(t.position, hit);
    return false;
}

GameObject* EventSystem::currentSelectedGameObject() { return S().selected.Get(); }

void EventSystem::SetSelectedGameObject(GameObject* obj) {
    auto& s = S();
    // Stops Select and Deselect handlers from setting each other off without end.
    if (s.selecting) {
        Log::Warning("EventSystem: selection changed from inside Select/Deselect; ignored");
        return;
    }
    if (s.selected.Get() == obj) return;
    s.selecting = true;
    BaseEventData e;
    // Sent before the selection changes: OnDeselect still finds the old object as the current one,
    // while OnSelect finds the new one.
    if (GameObject* old = s.selected.Get()) Send<IDeselectHandler>(old, [&](IDeselectHandler* h) { h->OnDeselect(e); });
    s.selected = obj;
    if (obj) Send<ISelectHandler>(obj, [&](ISelectHandler* h) { h->OnSelect(e); });
    s.selecting = false;
}

// Unlike HitObject, also answers objects in a group that is not interactable.
GameObject* EventSystem::RaycastObject(Vec2 screen) {
    UiRaycastHit hit;
    return UiSystem::Raycast(screen, hit) ? hit.gameObject : nullptr;
}

// Forgets fingers, hover and selection at once, without sending Up, Exit or Deselect.
// pixelDragThreshold is not part of this state and keeps its value.
void EventSystem::Reset() { S() = State{}; }

}  // namespace eng
