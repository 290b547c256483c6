#pragma once
// EventDispatcher: the process-wide bus for the few notifications that cross subsystem
// borders. A plain object made on the first Instance() read; main thread only, no lock.
//
// Handlers are bound to an object and a method; two handlers are equal when they call the same
// method on the same object, so a component removes its handler by binding it again:
//
//   EventDispatcher::Instance()->AddEventListener(EventNameList::RefreshEyeNum,
//       EventDispatcher::EventHandler::Bind(this, &EyesUi::OnRefreshEyeNum));
//
// InvokeEvent delivers to the handlers present when it begins: removing (or adding) handlers
// from inside a handler changes the next raise, not this one. A handler whose object has been
// destroyed is skipped and dropped (with a warning) instead of being called.
#include <any>
#include <array>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/base/Object.h"
#include "game/core/EventNameList.h"

namespace game {

class EventDispatcher {
public:
    class EventHandler {
    public:
        EventHandler() = default;

        // A method of an object: void (C::*)(const std::any& data).
        template <class C>
        static EventHandler Bind(C* target, void (C::*method)(const std::any&)) {
            EventHandler h;
            h.target_ = target;
            h.type_ = typeid(C);
            static_assert(sizeof(method) <= sizeof(h.method_), "member pointer too large");
            std::memcpy(h.method_.data(), &method, sizeof(method));
            if constexpr (std::is_base_of_v<eng::Object, C>) h.life_ = target ? target->Life() : nullptr;
            h.fn_ = [target, method](const std::any& data) { (target->*method)(data); };
            return h;
        }
        // A free function: void (*)(const std::any& data).
        static EventHandler Bind(void (*function)(const std::any&));

        bool operator==(const EventHandler& o) const {
            return target_ == o.target_ && type_ == o.type_ && method_ == o.method_;
        }
        explicit operator bool() const { return static_cast<bool>(fn_); }
        // False once the handler's object has been destroyed.
        bool IsTargetAlive() const { return !life_ || life_->alive; }
        void operator()(const std::any& data) const { fn_(data); }

    private:
        const void* target_ = nullptr;
        std::type_index type_ = typeid(void);
        std::array<unsigned char, 16> method_{};
        std::shared_ptr<eng::Lifeline> life_;  // set for engine objects
        std::function<void(const std::any&)> fn_;
    };

    static EventDispatcher* Instance();

    void AddEventListener(EventNameList eventName, const EventHandler& handler);
    // Removes the last handler equal to `handler`; the entry goes when its list is empty.
    void RemoveEventListener(EventNameList eventName, const EventHandler& handler);
    void RemoveEventListenerAll(EventNameList eventName);
    // False when nobody listens; otherwise calls every handler in subscription order.
    bool InvokeEvent(EventNameList eventName, const std::any& data = {});

    // Handlers currently subscribed to a name (tests, diagnostics).
    size_t ListenerCount(EventNameList eventName) const;

private:
    EventDispatcher() = default;
    static inline EventDispatcher* instance = nullptr;
    std::map<EventNameList, std::vector<EventHandler>> eventList;
};

}  // namespace game
