/*
 * Holds the table of component types by name, with a second index from C++ type to name.
 * Registrars fill it, and lookups by type go through the name to the same entry. Questions about
 * inheritance follow baseName from entry to entry, and a base that is not registered ends the
 * walk.
 */
#include "engine/scene/ComponentRegistry.h"

#include <map>
#include <mutex>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/scene/Component.h"

namespace eng {

namespace {
struct RegistryData {
    std::map<std::string, ComponentTypeInfo> byName;
    std::unordered_map<std::type_index, std::string> byType;
};
// Built on first call, so registrars that are statics in other source files can use it whatever
// the order of static initialisation.
RegistryData& Data() {
    static RegistryData d;
    return d;
}
}  // namespace

namespace detail {
// Cuts at the first quote, trims spaces, then drops any namespace: `ui::Panel ""` becomes
// "ui::Panel", then "Panel".
std::string BaseName(const char* s) {
    std::string t(s);
    auto q = t.find('"');
    if (q != std::string::npos) t = t.substr(0, q);
    while (!t.empty() && (t.back() == ' ')) t.pop_back();
    while (!t.empty() && (t.front() == ' ')) t.erase(t.begin());
    auto colon = t.rfind("::");
    if (colon != std::string::npos) t = t.substr(colon + 2);
    return t;
}
}  // namespace detail

void ComponentRegistry::Register(ComponentTypeInfo info) {
    auto& d = Data();
    if (!ENG_ASSERT(!d.byName.count(info.name), "component type '%s' registered twice", info.name.c_str())) return;
    d.byType[info.type] = info.name;
    // Copied first because info itself is moved from in the call below.
    std::string name = info.name;
    d.byName.emplace(name, std::move(info));
}

const ComponentTypeInfo* ComponentRegistry::Find(const std::string& name) {
    auto& d = Data();
    auto it = d.byName.find(name);
    // The pointer outlives later registrations, since std::map does not move its nodes.
    return it == d.byName.end() ? nullptr : &it->second;
}

const ComponentTypeInfo* ComponentRegistry::Find(std::type_index type) {
    auto& d = Data();
    auto it = d.byType.find(type);
    return it == d.byType.end() ? nullptr : Find(it->second);
}

std::string ComponentRegistry::NameOf(const Component& c) {
    const ComponentTypeInfo* t = Find(std::type_index(typeid(c)));
    return t ? t->name : std::string();
}

bool ComponentRegistry::IsA(const Component& c, const std::string& typeName) {
    for (const ComponentTypeInfo* t = Find(std::type_index(typeid(c))); t; t = t->baseName.empty() ? nullptr : Find(t->baseName))
        if (t->name == typeName) return true;
    return false;
}

const FieldInfo* ComponentRegistry::FindField(const ComponentTypeInfo& type, const std::string& field) {
    // Starts at the type itself, so a derived field hides a base field of the same name.
    for (const ComponentTypeInfo* t = &type; t; t = t->baseName.empty() ? nullptr : Find(t->baseName))
        for (auto& f : t->fields)
            if (f.name == field) return &f;
    return nullptr;
}

void ComponentRegistry::ForEachField(const ComponentTypeInfo& type, const std::function<void(const FieldInfo&)>& fn) {
    // Collected from derived to base, then walked backwards to give bases first.
    std::vector<const ComponentTypeInfo*> chain;
    for (const ComponentTypeInfo* t = &type; t; t = t->baseName.empty() ? nullptr : Find(t->baseName)) chain.push_back(t);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (auto& f : (*it)->fields) fn(f);
}

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& name) {
    const ComponentTypeInfo* t = Find(name);
    if (!t) return nullptr;
    auto c = t->create();
    if (!c) return nullptr;  // abstract
    // Set after construction, so a constructor still sees an empty type name.
    c->typeName_ = t->name;
    return c;
}

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> out;
    for (auto& [k, v] : Data().byName) out.push_back(k);
    return out;
}

}  // namespace eng
