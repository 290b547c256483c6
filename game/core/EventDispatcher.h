#pragma once
// EventDispatcher: the process-wide bus for the few notifications that cross subsystem
// borders. A plain object made on the first Instance() read; main thread only, no lock.
//
// Two kinds of handler:
// - bound to an object and a method; two such handlers are equal when they call the same
//   method on the same object, so a component removes its handler by binding it again:
//
//     bus->AddEventListener(EventNameList::RefreshEyeNum,
//         EventDispatcher::EventHandler::Bind(this, &EyesUi::OnRefreshEyeNum));
//
// - a closure or small handler object carrying its own data, with an owner (a component):
//
//     ListenerId id = bus->AddEventListener(EventNameList::CameraResetPosEvent, this,
//         [this, gate](const std::any&) { OpenGate(gate); });
//     bus->RemoveEventListener(id);                    // exactly that one
//     bus->AddEventListenerOnce(EventNameList::CameraResetPosEvent, this, [this] { PutLadder(); });
//
//   Such a handler is never equal to another: it is removed by its id, by RemoveOwnedListeners,
//   or by its owner's destruction (after which it is never called).
//
// Every AddEventListener answers the id of the new subscription; RemoveEventListener(id)
// removes exactly that one, whichever kind it is.
//
// InvokeEvent delivers to the handlers present when it begins: removing (or adding) handlers
// from inside a handler changes the next raise, not this one. A bound handler whose object has
// been destroyed is skipped and dropped (with a warning) instead of being called.
#include <any>
#include <array>
#include <cstdint>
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

// One subscription on the bus; zero (false) names none.
struct ListenerId {
    uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const ListenerId&) const = default;
};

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

        // A closure or handler object, called as fn(data) or fn(), that lives no longer than
        // `owner`. A null owner gives an empty handler (the bus refuses it with an error).
        template <class F>
        static EventHandler Of(const eng::Object* owner, F fn) {
            EventHandler h;
            if (!owner) return h;
            h.target_ = owner;
            h.owned_ = true;
            h.life_ = owner->Life();
            if constexpr (std::is_invocable_v<F&, const std::any&>) {
                h.fn_ = [fn = std::move(fn)](const std::any& data) mutable { fn(data); };
            } else {
                static_assert(std::is_invocable_v<F&>, "a handler takes (const std::any&) or nothing");
                h.fn_ = [fn = std::move(fn)](const std::any&) mutable { fn(); };
            }
            return h;
        }

        // Bound handlers: same object and method. Owned closures are equal to none.
        bool operator==(const EventHandler& o) const {
            return !owned_ && !o.owned_ && target_ == o.target_ && type_ == o.type_ && method_ == o.method_;
        }
        explicit operator bool() const { return static_cast<bool>(fn_); }
        // False once the handler's object (or owner) has been destroyed.
        bool IsTargetAlive() const { return !life_ || life_->alive; }
        bool IsOwnedBy(const eng::Object* owner) const { return owned_ && target_ == owner; }
        bool IsOwned() const { return owned_; }
        void operator()(const std::any& data) const { fn_(data); }

    private:
        const void* target_ = nullptr;  // the bound object, or the owner of a closure
        std::type_index type_ = typeid(void);
        std::array<unsigned char, 16> method_{};
        bool owned_ = false;                  // a closure with an owner
        std::shared_ptr<eng::Lifeline> life_;  // set for engine objects
        std::function<void(const std::any&)> fn_;
    };

    static EventDispatcher* Instance();

    ListenerId AddEventListener(EventNameList eventName, const EventHandler& handler);
    template <class F>
    ListenerId AddEventListener(EventNameList eventName, const eng::Object* owner, F fn) {
        return Add(eventName, EventHandler::Of(owner, std::move(fn)), Repeat::Always);
    }
    // Called at most once: the subscription is gone before the handler runs.
    template <class F>
    ListenerId AddEventListenerOnce(EventNameList eventName, const eng::Object* owner, F fn) {
        return Add(eventName, EventHandler::Of(owner, std::move(fn)), Repeat::Once);
    }
    // Removes the last handler equal to `handler`; the entry goes when its list is empty.
    void RemoveEventListener(EventNameList eventName, const EventHandler& handler);
    // Removes exactly the subscription `id`; false when it is not (or no longer) there.
    bool RemoveEventListener(ListenerId id);
    // Removes every closure owned by `owner`, on every name.
    void RemoveOwnedListeners(const eng::Object* owner);
    void RemoveEventListenerAll(EventNameList eventName);
    // False when nobody listens; otherwise calls every handler in subscription order.
    bool InvokeEvent(EventNameList eventName, const std::any& data = {});

    // Live handlers currently subscribed to a name (tests, diagnostics).
    size_t ListenerCount(EventNameList eventName) const;

private:
    enum class Repeat { Always, Once };
    struct Listener {
        ListenerId id;
        EventHandler handler;
        Repeat repeat = Repeat::Always;
    };

    EventDispatcher() = default;
    ListenerId Add(EventNameList eventName, const EventHandler& handler, Repeat repeat);
    // Drops closures whose owner is gone (silently: that is how they end) and bound handlers
    // whose object is gone (with a warning: those should have unsubscribed).
    void DropDead(EventNameList eventName);

    static inline EventDispatcher* instance = nullptr;
    std::map<EventNameList, std::vector<Listener>> eventList;
    uint64_t lastId = 0;
};

}  // namespace game
