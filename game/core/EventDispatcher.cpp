#include "game/core/EventDispatcher.h"

#include "engine/base/Log.h"
#include "engine/platform/Engine.h"

namespace game {

EventDispatcher::EventHandler EventDispatcher::EventHandler::Bind(void (*function)(const std::any&)) {
    EventHandler h;
    h.type_ = typeid(void (*)(const std::any&));
    static_assert(sizeof(function) <= sizeof(h.method_));
    std::memcpy(h.method_.data(), &function, sizeof(function));
    h.fn_ = function;
    return h;
}

EventDispatcher* EventDispatcher::Instance() {
    if (!instance) {
        instance = new EventDispatcher();  // lives to the end of the process
        // A world reset (tests) is a new run: no subscriber of the old world stays.
        eng::Engine::AddResetHook("game.EventDispatcher", [] { instance->eventList.clear(); });
    }
    return instance;
}

void EventDispatcher::AddEventListener(EventNameList eventName, const EventHandler& handler) {
    if (!handler) return;
    eventList[eventName].push_back(handler);
}

void EventDispatcher::RemoveEventListener(EventNameList eventName, const EventHandler& handler) {
    auto it = eventList.find(eventName);
    if (it == eventList.end()) return;
    auto& list = it->second;
    for (size_t i = list.size(); i-- > 0;) {
        if (list[i] == handler) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    if (list.empty()) eventList.erase(it);
}

void EventDispatcher::RemoveEventListenerAll(EventNameList eventName) { eventList.erase(eventName); }

bool EventDispatcher::InvokeEvent(EventNameList eventName, const std::any& data) {
    auto it = eventList.find(eventName);
    if (it == eventList.end()) return false;
    const std::vector<EventHandler> snapshot = it->second;
    bool sawDead = false;
    for (const auto& h : snapshot) {
        if (!h.IsTargetAlive()) {
            sawDead = true;
            continue;
        }
        h(data);
    }
    if (sawDead) {
        // A subscriber was destroyed without unsubscribing: drop it rather than call freed memory.
        eng::Log::Warning("event %d: dropped a handler whose object was destroyed without removing it",
                          static_cast<int>(eventName));
        auto again = eventList.find(eventName);
        if (again != eventList.end()) {
            std::erase_if(again->second, [](const EventHandler& h) { return !h.IsTargetAlive(); });
            if (again->second.empty()) eventList.erase(again);
        }
    }
    return true;
}

size_t EventDispatcher::ListenerCount(EventNameList eventName) const {
    auto it = eventList.find(eventName);
    return it == eventList.end() ? 0 : it->second.size();
}

}  // namespace game
