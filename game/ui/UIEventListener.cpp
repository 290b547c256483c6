/*
 * Turns pointer and selection events into calls to callback slots. Get finds or adds an object's
 * listener, the caller fills its slots, and the handlers pass the listener's object to whichever
 * slot matches, ignoring an empty one.
 */
#include "game/ui/UIEventListener.h"

#include "engine/serialize/FieldIO.h"
#include "game/ui/MenuServices.h"
#include "game/ui/ScaleUiButton.h"

namespace game {

UIEventListener* UIEventListener::Get(eng::GameObject* go, bool addButtonAnim) {
    if (!go) {
        eng::Log::Error("UIEventListener::Get: no object");
        return nullptr;
    }
    // Callers asking for the same object share one listener, so a later assignment to a slot
    // replaces the earlier one.
    if (auto* existing = go->GetComponent<UIEventListener>()) return existing;
    auto* listener = go->AddComponent<UIEventListener>();
    // An animation component already on the object is kept rather than doubled.
    if (addButtonAnim && !go->GetComponent<ScaleUiButton>()) go->AddComponent<ScaleUiButton>();
    return listener;
}

// Slots are copied before the call: a handler may replace its own slot or destroy the object.
void UIEventListener::OnPointerClick(const eng::PointerEventData&) {
    // Read before the handler runs; after it, nothing here touches the listener, which may have
    // been destroyed.
    eng::GameObject* go = gameObject;
    if (auto fn = onClick) fn(go);
    MenuServices::PlayButtonSound();
}

void UIEventListener::OnPointerDown(const eng::PointerEventData&) {
    if (auto fn = onDown) fn(gameObject);
}

void UIEventListener::OnPointerEnter(const eng::PointerEventData&) {
    if (auto fn = onEnter) fn(gameObject);
}

void UIEventListener::OnPointerExit(const eng::PointerEventData&) {
    if (auto fn = onExit) fn(gameObject);
}

void UIEventListener::OnPointerUp(const eng::PointerEventData&) {
    if (auto fn = onUp) fn(gameObject);
}

void UIEventListener::OnSelect(const eng::BaseEventData&) {
    if (auto fn = onSelect) fn(gameObject);
}

void UIEventListener::OnUpdateSelected(const eng::BaseEventData&) {
    if (auto fn = onUpdateSelect) fn(gameObject);
}

ENG_REGISTER_COMPONENT(UIEventListener, ENG_NO_BASE);

}  // namespace game
