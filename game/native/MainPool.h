#pragma once
// MainPool: the one hand-off between the native plugin's threads and the main loop. AddItem
// appends an answer under a lock from any thread; the component (on "MainPoolObject", kept
// across scene loads) delivers every waiting answer each frame in order of arrival. Each item
// is taken out under the lock and run after releasing it, so an action may request another
// advert (or add items, delivered in the same loop) without blocking.
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>

#include "engine/base/Object.h"
#include "engine/scene/Component.h"

namespace game {

struct MainPoolItem {
    std::function<void(bool)> callback;
    bool result = false;
};

class MainPool : public eng::Component {
public:
    static inline eng::Ref<MainPool> mInstance;

    // Makes "MainPoolObject" with the queue component when there is none yet.
    static void TryInit();
    // Any thread.
    static void AddItem(MainPoolItem item);
    // Answers waiting for delivery (tests and diagnostics).
    static size_t PendingCount();
    // Bumped when the engine's world is reset (tests): waiting answers are dropped then, and
    // answers to requests of an earlier world are refused (AdPlayCallback).
    static uint64_t Generation() { return generation_.load(); }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    static void Deliver();
    static inline std::mutex lock_;
    static inline std::deque<MainPoolItem> map;  // answers in order of arrival
    static inline std::atomic<uint64_t> generation_{0};
};

}  // namespace game
