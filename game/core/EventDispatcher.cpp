/*
 * Keeps a map from event name to a list of subscriptions in the order they were added, and raises
 * an event by calling them in turn. Every way of subscribing ends in Add, which refuses unusable
 * handlers and numbers the rest. Whichever removal empties a list also erases its map entry, so an
 * entry found in the map has something in it. A raise runs over a copy of the list, which lets
 * handlers subscribe and unsubscribe meanwhile.
 */
#include "game/core/EventDispatcher.h"

#include "engine/base/Log.h"
#include "engine/frame/Engine.h"

namespace game {

// std::function cannot be compared, so the pointer's bytes are also kept in method_ for
// operator==. With no target and no lifeline, the handler counts as alive for good. A null
// function leaves fn_ empty, which Add refuses.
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

ListenerId EventDispatcher::AddEventListener(EventNameList eventName, const EventHandler& handler) {
    return Add(eventName, handler, Repeat::Always);
}

ListenerId EventDispatcher::Add(EventNameList eventName, const EventHandler& handler, Repeat repeat) {
    if (!handler) {
        eng::Log::Error("event %d: a handler without a function or owner was not subscribed",
                        static_cast<int>(eventName));
        return {};
    }
    if (!handler.IsTargetAlive()) {
        eng::Log::Error("event %d: a handler whose owner is already destroyed was not subscribed",
                        static_cast<int>(eventName));
        return {};
    }
    // Ids start at 1 and run across all event names, which keeps 0 for a refusal. A world reset
    // does not rewind lastId, so an old id cannot match a newer subscription.
    ListenerId id{++lastId};
    eventList[eventName].push_back(Listener{id, handler, repeat});
    return id;
}

void EventDispatcher::RemoveEventListener(EventNameList eventName, const EventHandler& handler) {
    auto it = eventList.find(eventName);
    if (it == eventList.end()) return;
    auto& list = it->second;
    // Runs from the end: a handler added twice is held twice, and each call takes off the newest
    // one.
    for (size_t i = list.size(); i-- > 0;) {
        if (list[i].handler == handler) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    if (list.empty()) eventList.erase(it);
}

bool EventDispatcher::RemoveEventListener(ListenerId id) {
    if (!id) return false;
    for (auto it = eventList.begin(); it != eventList.end(); ++it) {
        auto& list = it->second;
        for (size_t i = 0; i < list.size(); i++) {
            if (list[i].id != id) continue;
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            // This ends the life of both `it` and `list`, so the return must follow at once.
            if (list.empty()) eventList.erase(it);
            return true;
        }
    }
    return false;
}

void EventDispatcher::RemoveOwnedListeners(const eng::Object* owner) {
    if (!owner) return;
    for (auto it = eventList.begin(); it != eventList.end();) {
        std::erase_if(it->second, [owner](const Listener& l) { return l.handler.IsOwnedBy(owner); });
        it = it->second.empty() ? eventList.erase(it) : std::next(it);
    }
}

void EventDispatcher::RemoveEventListenerAll(EventNameList eventName) { eventList.erase(eventName); }

bool EventDispatcher::InvokeEvent(EventNameList eventName, const std::any& data) {
    // Done before the lookup, so a name with only dead subscribers answers false.
    DropDead(eventName);
    auto it = eventList.find(eventName);
    if (it == eventList.end()) return false;
    // Changes to the stored list would invalidate a loop over it. A handler removed during this
    // raise is still called from the copy if its target lives.
    const std::vector<Listener> snapshot = it->second;
    for (const auto& l : snapshot) {
        // An owner (or bound object) destroyed by an earlier handler of this raise.
        if (!l.handler.IsTargetAlive()) continue;
        // Removed before the call, so a handler that raises the same event itself does not find
        // its own subscription again.
        if (l.repeat == Repeat::Once) RemoveEventListener(l.id);
        l.handler(data);
    }
    DropDead(eventName);
    return true;
}

void EventDispatcher::DropDead(EventNameList eventName) {
    auto it = eventList.find(eventName);
    if (it == eventList.end()) return;
    bool sawDeadBound = false;
    // However many bound handlers are dropped here, the flag leads to a single warning.
    std::erase_if(it->second, [&](const Listener& l) {
        if (l.handler.IsTargetAlive()) return false;
        if (!l.handler.IsOwned()) sawDeadBound = true;
        return true;
    });
    if (sawDeadBound) {
        // A subscriber was destroyed without unsubscribing: drop it rather than call freed memory.
        eng::Log::Warning("event %d: dropped a handler whose object was destroyed without removing it",
                          static_cast<int>(eventName));
    }
    if (it->second.empty()) eventList.erase(it);
}

size_t EventDispatcher::ListenerCount(EventNameList eventName) const {
    auto it = eventList.find(eventName);
    if (it == eventList.end()) return 0;
    size_t n = 0;
    // Dead handlers stay stored until the next drop, so they are skipped rather than counted.
    for (const auto& l : it->second) n += l.handler.IsTargetAlive() ? 1 : 0;
    return n;
}

}  // namespace game
