// Instantiate of a live object: copies the tree and every registered field; references
// into the copied tree are re-pointed at the copy.
#include "engine/base/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/serialize/Contexts.h"

namespace eng {

namespace {

GameObject* CopyStructure(const GameObject* src, Transform* parent, CloneContext& ctx,
                          std::vector<std::pair<const Component*, Component*>>& pairs) {
    GameObject* dst = GameObject::Create(src->name, parent);
    dst->layer = src->layer;
    dst->tag = src->tag;
    dst->SetActive(src->IsActiveSelf());
    Transform* st = src->transform();
    Transform* dt = dst->transform();
    dt->SetLocalPosition(st->localPosition());
    dt->SetLocalRotation(st->localRotation());
    dt->SetLocalScale(st->localScale());
    ctx.map[src] = dst;
    ctx.map[st] = dt;
    for (auto& c : src->Components()) {
        if (c.get() == st || !c->IsAlive()) continue;
        auto made = ComponentRegistry::Create(ComponentRegistry::NameOf(*c));
        if (!made) {
            Log::Error("Instantiate: '%s' has a component of an unregistered type; it is not copied", src->name.c_str());
            continue;
        }
        made->SetEnabled(c->IsEnabled());
        Component* raw = dst->AttachComponent(std::move(made));
        ctx.map[c.get()] = raw;
        pairs.emplace_back(c.get(), raw);
    }
    // Transforms may carry registered subclasses' data (none today): copy fields too.
    for (size_t i = 0; i < src->ChildCount(); i++)
        if (src->Child(i)->IsAlive()) CopyStructure(src->Child(i), dt, ctx, pairs);
    return dst;
}

}  // namespace

GameObject* Instantiate(const GameObject* original, Transform* parent) {
    if (!original || !original->IsAlive()) {
        Log::Error("Instantiate: the original is null or destroyed");
        return nullptr;
    }
    CloneContext ctx;
    std::vector<std::pair<const Component*, Component*>> pairs;
    World::Get().BeginConstruction();
    GameObject* root = CopyStructure(original, parent, ctx, pairs);
    for (auto& pair : pairs) {
        // Not a structured binding: clang 14 (the browser build) cannot capture one in a lambda.
        const Component* src = pair.first;
        Component* dst = pair.second;
        const ComponentTypeInfo* info = ComponentRegistry::Find(std::type_index(typeid(*src)));
        if (!info) continue;
        ComponentRegistry::ForEachField(*info, [&](const FieldInfo& f) { f.copy(*dst, *src, ctx); });
    }
    World::Get().EndConstruction({root});
    return root;
}

}  // namespace eng
