#pragma once
// The component registry: every component type that scene files may name registers its type
// name and its serialised fields once, next to the class:
//
//   ENG_REGISTER_COMPONENT(Gate, InteractiveBase,
//       ENG_FIELD(Gate, needPropId), ENG_FIELD(Gate, openAngle))
//
// A derived type lists only its own fields; the base's come with it. Fields are read from
// scene JSON by their code names, and copied by Instantiate.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace eng {

class Component;
class GameObject;
struct ReadContext;
struct CloneContext;
struct PreloadContext;

struct FieldInfo {
    std::string name;
    std::function<void(Component&, const nlohmann::json&, ReadContext&)> read;
    std::function<void(Component& dst, const Component& src, CloneContext&)> copy;
    std::function<void(const nlohmann::json&, PreloadContext&)> preload;  // worker thread
};

struct ComponentTypeInfo {
    std::string name;
    std::string baseName;  // empty for a root type
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
};

class ComponentRegistry {
public:
    static void Register(ComponentTypeInfo info);
    static const ComponentTypeInfo* Find(const std::string& name);
    static const ComponentTypeInfo* Find(std::type_index type);
    static std::string NameOf(const Component& c);
    // True when c's registered type is typeName or derives from it.
    static bool IsA(const Component& c, const std::string& typeName);
    // The field by name on the type or one of its bases.
    static const FieldInfo* FindField(const ComponentTypeInfo& type, const std::string& field);
    // Calls fn for every field of the type, bases first.
    static void ForEachField(const ComponentTypeInfo& type, const std::function<void(const FieldInfo&)>& fn);
    static std::unique_ptr<Component> Create(const std::string& name);
    static std::vector<std::string> Names();
};

namespace detail {
template <class T>
std::unique_ptr<Component> Factory() {
    if constexpr (std::is_abstract_v<T>)
        return nullptr;
    else
        return std::make_unique<T>();
}
struct Registrar {
    explicit Registrar(ComponentTypeInfo info) { ComponentRegistry::Register(std::move(info)); }
};
}  // namespace detail

}  // namespace eng

#define ENG_REGISTER_COMPONENT(Type, Base, ...)                                                   \
    static ::eng::detail::Registrar ENG_CONCAT_(gRegistrar_, Type)(::eng::ComponentTypeInfo{      \
        #Type, ENG_BASE_NAME_(Base), typeid(Type), ::eng::detail::Factory<Type>, \
        std::vector<::eng::FieldInfo>{__VA_ARGS__}})

// Use ENG_NO_BASE when the type derives directly from eng::Component (or an unregistered base).
#define ENG_NO_BASE
#define ENG_BASE_NAME_(...) ENG_BASE_NAME_I_(__VA_ARGS__ "")
#define ENG_BASE_NAME_I_(...) ::eng::detail::BaseName(#__VA_ARGS__)
#define ENG_CONCAT_(a, b) ENG_CONCAT_I_(a, b)
#define ENG_CONCAT_I_(a, b) a##b

namespace eng::detail {
// "Base \"\"" -> "Base"; "\"\"" -> "".
std::string BaseName(const char* stringified);
}
