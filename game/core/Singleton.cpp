/*
 * Holds the parts of Singleton<T> that do not depend on T, so the template header needs no
 * demangler or logging. RegistSingleton uses them in order: name, reset hook, object.
 */
#include "game/core/Singleton.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/base/Log.h"
#include "engine/frame/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace game::detail {

std::string SingletonObjectName(const char* mangledTypeName) {
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer, so the owner must release it with std::free.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangledTypeName, nullptr, nullptr, &status),
                                                     std::free);
    // If demangling fails, the raw type name is used instead.
    std::string name = status == 0 && demangled ? demangled.get() : mangledTypeName;
    // Cuts after the last "::", so "game::UIManager" gives "UIManager"; a name without "::" stays
    // whole.
    if (auto p = name.rfind("::"); p != std::string::npos) name = name.substr(p + 2);
    return "(singleton) " + name;
}

eng::GameObject* CreateSingletonObject(const std::string& name) {
    eng::Transform* root = managerRoot.Get();
    eng::GameObject* obj = eng::GameObject::Create(name, root);
    if (!root) {
        // Without the root the manager would die with the first scene change.
        eng::Log::Error("%s: there is no manager root (the first scene needs an object named \"Manager\" with "
                        "GameConfig); keeping the manager as a persistent top object",
                        name.c_str());
        eng::DontDestroyOnLoad(obj);
    }
    return obj;
}

void AddSingletonResetHook(const std::string& name, void (*reset)()) {
    eng::Engine::AddResetHook("game." + name, reset);
}

}  // namespace game::detail
