#include "game/ui/PointerCursor.h"

#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/frame/Engine.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/UIEventListener.h"

namespace game {

namespace {

bool worldHand = false;

// A backdrop fills the screen: a tap on it closes its panel, but it is not a control.
bool FillsTheScreen(eng::GameObject* obj) {
    eng::RectTransform* rect = eng::RectTransform::Find(obj);
    if (!rect) return false;
    eng::Rect r = rect->WorldRect();
    constexpr float SLACK = 1;  // pixels
    return r.xMin() <= SLACK && r.yMin() <= SLACK && r.xMax() >= eng::Screen::width() - SLACK &&
           r.yMax() >= eng::Screen::height() - SLACK;
}

// Events reach no handler below a group that is switched off for them.
bool EventsBlockedAbove(eng::Transform* t) {
    for (; t; t = t->parent())
        if (auto* group = t->gameObject->GetComponent<eng::CanvasGroup>(); group && !group->interactable) return true;
    return false;
}

}  // namespace

bool PointerCursor::AnswersClick(eng::GameObject* hit) {
    if (!hit || EventsBlockedAbove(hit->transform())) return false;
    // The click goes to the nearest object, from the one hit upwards, that handles clicks.
    for (eng::Transform* t = hit->transform(); t; t = t->parent()) {
        eng::GameObject* obj = t->gameObject;
        bool handles = false;
        for (eng::IPointerClickHandler* h : obj->GetComponents<eng::IPointerClickHandler>()) {
            handles = true;
            if (auto* listener = dynamic_cast<UIEventListener*>(h); listener && listener->onClick)
                return !FillsTheScreen(obj);
        }
        if (handles) return false;  // a blocker that only keeps taps from the backdrop, or an empty listener
    }
    return false;
}

void PointerCursor::SetWorldHand(bool hand) { worldHand = hand; }

void PointerCursor::Install() { eng::Engine::AddHook(eng::FramePhase::AfterUpdate, "PointerCursor", &Step); }

void PointerCursor::Step() {
    eng::GameObject* ui = eng::EventSystem::RaycastObject(eng::Input::mousePosition());
    bool hand = ui ? AnswersClick(ui) : worldHand;
    if (hand != eng::Application::HandCursor()) eng::Application::SetHandCursor(hand);
}

void PointerCursor::Reset() {
    worldHand = false;
    if (eng::Application::HandCursor()) eng::Application::SetHandCursor(false);
}

}  // namespace game
