#pragma once
// Singleton<T>: base of the manager components. A manager lives on its own object under the
// persistent manager root (detail::managerRoot, set by GameConfig in the first scene) from its
// registration until the process ends. Instance never creates anything: it answers null before RegistSingleton and for good
// once the manager has been destroyed.
//
// Main thread in practice; registration still takes a per-type lock around the test and the
// creation so two threads never make two managers of one type.
#include <atomic>
#include <mutex>
#include <typeinfo>
#include <string>

#include "engine/base/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace game {

namespace detail {
// The persistent object the managers are made under; null until the first scene's GameConfig
// has awoken. Kept here, beside its reader, so the core needs nothing from the start-up code.
inline eng::Ref<eng::Transform> managerRoot;
// "(singleton) " + the type's name without its namespace, e.g. "(singleton) UIManager".
std::string SingletonObjectName(const char* mangledTypeName);
// Makes the manager's object under the manager root (or a persistent top object when there is
// no root, which is logged).
eng::GameObject* CreateSingletonObject(const std::string& name);
// Lets a world reset (tests) forget the managers of the old world.
void AddSingletonResetHook(const std::string& name, void (*reset)());
}  // namespace detail

template <class T>
class Singleton : public eng::Component {
public:
    static T* Instance() {
        if (applicationIsQuitting) return nullptr;
        return _instance.Get();
    }

    static void RegistSingleton() {
        std::lock_guard guard(_lock);
        if (_instance) return;
        std::string name = detail::SingletonObjectName(typeid(T).name());
        detail::AddSingletonResetHook(name, &ForgetForReset);
        eng::GameObject* obj = detail::CreateSingletonObject(name);
        // The creation step of T runs inside AddComponent, so Instance is still null there.
        _instance = obj->AddComponent<T>();
    }

protected:
    // A manager that needs its own destruction step must call this one.
    void OnDestroy() override { applicationIsQuitting = true; }

private:
    static void ForgetForReset() {
        std::lock_guard guard(_lock);
        _instance.Reset();
        applicationIsQuitting = false;
    }

    static inline eng::Ref<T> _instance;
    static inline std::mutex _lock;
    static inline std::atomic<bool> applicationIsQuitting{false};
};

}  // namespace game
