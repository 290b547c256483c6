#include "game/native/MainPool.h"

#include "engine/frame/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ComponentRegistry.h"

namespace game {

ENG_REGISTER_COMPONENT(MainPool, ENG_NO_BASE);

void MainPool::TryInit() {
    static const bool hooked = [] {
        eng::Engine::AddResetHook("MainPool", [] {
            std::lock_guard guard(lock_);
            map.clear();
            generation_++;
        });
        return true;
    }();
    (void)hooked;
    // There is no editor play mode in this engine, so the queue is always made.
    if (mInstance) return;
    eng::GameObject* obj = eng::GameObject::Create("MainPoolObject");
    obj->AddComponent<MainPool>();
}

void MainPool::AddItem(MainPoolItem item) {
    std::lock_guard guard(lock_);
    map.push_back(std::move(item));
}

size_t MainPool::PendingCount() {
    std::lock_guard guard(lock_);
    return map.size();
}

void MainPool::Awake() {
    mInstance = this;
    eng::DontDestroyOnLoad(gameObject);
}

void MainPool::OnDestroy() {
    if (mInstance == this) mInstance.Reset();
}

void MainPool::Update() {
    if (mInstance == this) Deliver();
}

void MainPool::Deliver() {
    for (;;) {
        MainPoolItem item;
        {
            std::lock_guard guard(lock_);
            if (map.empty()) return;
            item = std::move(map.front());
            map.pop_front();
        }
        // Outside the lock: the action may ask for another advert or queue more answers.
        if (item.callback) item.callback(item.result);
    }
}

}  // namespace game
