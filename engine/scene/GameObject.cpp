/*
 * Builds the object tree and drives component creation steps from changes of activity. Each object
 * caches whether it is active in the hierarchy; a change to that value wakes or disables its
 * components first and then passes down to its children. Steps can call back into the same object,
 * so flags are set before the callbacks and state is checked again after them. Destruction and
 * persistence are handed to the World.
 */
#include "engine/scene/GameObject.h"

#include <algorithm>

#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/scene/ComponentRegistry.h"

namespace eng {

struct ComponentAccess {
    // Creation step of one component: Awake, then OnEnable when enabled, then Start is queued.
    static void Wake(Component* c) {
        if (!c->awakened_) {
            // Set before the call, so that an Awake which switches its own object off and on is
            // not awakened twice.
            c->awakened_ = true;
            c->Awake();
        }
        Enable(c);
    }
    static void Enable(Component* c) {
        // Awake may have destroyed or disabled the component, or switched its object off, so
        // everything is checked afresh. The last test keeps OnEnable from being delivered twice in
        // a row.
        if (!c->IsAlive() || !c->awakened_ || !c->enabled_ || c->enabledCalled_) return;
        if (!c->gameObject->IsActiveInHierarchy()) return;
        c->enabledCalled_ = true;
        c->OnEnable();
        if (!c->started_) World::Get().QueueStart(c);
    }
    static void Disable(Component* c) {
        // OnDisable goes out only to answer an earlier OnEnable; a component disabled from the
        // start gets neither.
        if (!c->enabledCalled_) return;
        c->enabledCalled_ = false;
        c->OnDisable();
    }
};

GameObject::GameObject(std::string n) : name(std::move(n)) {
    auto t = std::make_unique<Transform>();
    transform_ = t.get();
    // The Transform skips AttachComponent, so its owner pointers are set by hand. It is pushed
    // before any other component, which keeps it at index 0.
    t->gameObject = this;
    t->transform = transform_;
    components_.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Children first, then components, so that nothing outlives what it points to.
    children_.clear();
    components_.clear();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    auto obj = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* raw = obj.get();
    if (parent) {
        raw->parent_ = parent->gameObject;
        parent->gameObject->children_.push_back(std::move(obj));
        // The object is linked into the tree before this call, so steps that run here can already
        // use its parent and scene. Under an inactive parent the cached flag stays false and
        // nothing wakes.
        raw->UpdateActiveInHierarchy(parent->gameObject->activeInHierarchy_);
    } else {
        Scene* scene = World::Get().ActiveScene();
        raw->scene_ = scene;
        scene->roots_.push_back(std::move(obj));
        raw->UpdateActiveInHierarchy(true);
    }
    return raw;
}

GameObject* GameObject::Find(const std::string& name) {
    for (Scene* scene : World::Get().LoadedScenes()) {
        if (name.find('/') != std::string::npos) {
            GameObject* o = scene->FindByPath(name[0] == '/' ? name.substr(1) : name);
            if (o && o->IsActiveInHierarchy()) return o;
            continue;
        }
        std::vector<GameObject*> stack;
        // Pushed in reverse so that the first sibling is popped first, which gives hierarchy
        // order.
        for (size_t i = scene->roots_.size(); i-- > 0;) stack.push_back(scene->roots_[i].get());
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            // Skipping the object also skips its subtree: nothing below an inactive object can be
            // active.
            if (!o->IsAlive() || !o->activeInHierarchy_) continue;
            if (o->name == name) return o;
            for (size_t i = o->children_.size(); i-- > 0;) stack.push_back(o->children_[i].get());
        }
    }
    return nullptr;
}

Scene* GameObject::GetScene() const {
    const GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o->scene_;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // Under an inactive parent only the object's own flag changes; the update below finds the same
    // hierarchy value and returns.
    bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
    UpdateActiveInHierarchy(parentActive);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    bool now = parentActive && activeSelf_;
    // Children depend on this object only through this value, so when it is unchanged the whole
    // subtree is already right.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // During construction only the flags spread; WakeComponents runs the steps later.
    if (!World::Get().IsConstructing()) {
        // Indexed, with the size read each time, because a step may add components and reallocate
        // the vector.
        for (size_t i = 0; i < components_.size(); i++) {
            Component* c = components_[i].get();
            if (!c->IsAlive()) continue;
            if (now)
                ComponentAccess::Wake(c);
            else
                ComponentAccess::Disable(c);
            if (activeInHierarchy_ != now) return;  // a step toggled us again; it took over
        }
    }
    // Reads the member for each child instead of `now`, so if one child's step toggles this
    // object, the remaining children receive the current state.
    for (size_t i = 0; i < children_.size(); i++) children_[i]->UpdateActiveInHierarchy(activeInHierarchy_);
}

void GameObject::WakeComponents() {
    for (size_t i = 0; i < components_.size(); i++) {
        Component* c = components_[i].get();
        if (!c->IsAlive()) continue;
        ComponentAccess::Wake(c);
        if (!activeInHierarchy_) return;  // a step switched us off; the rest wakes on activation
    }
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject = this;
    raw->transform = transform_;
    // A component made by ComponentRegistry::Create already carries its name; one made by
    // AddComponent is looked up here and stays unnamed if its type is not registered.
    if (raw->typeName_.empty()) raw->typeName_ = ComponentRegistry::NameOf(*raw);
    components_.push_back(std::move(c));
    if (activeInHierarchy_ && !World::Get().IsConstructing()) ComponentAccess::Wake(raw);
    return raw;
}

Component* GameObject::GetComponentByTypeName(const std::string& typeName) const {
    for (auto& c : components_)
        if (c->IsAlive() && ComponentRegistry::IsA(*c, typeName)) return c.get();
    return nullptr;
}

// The object itself comes first in the result. A destroyed object cuts off its whole subtree, even
// when inactive ones are included.
void GameObject::CollectChildren(std::vector<GameObject*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    if (!IsAlive()) return;
    out.push_back(const_cast<GameObject*>(this));
    for (auto& ch : children_) ch->CollectChildren(out, includeInactive);
}

void Destroy(Object* obj, float delaySeconds) {
    if (!obj || !obj->IsAlive()) return;
    // A zero or negative delay takes the ordinary queue below.
    if (delaySeconds > 0) {
        World::Get().QueueDelayedDestroy(obj, delaySeconds);
        return;
    }
    World::Get().QueueDestroy(obj);
}

void DestroyImmediate(Object* obj) {
    if (!obj || !obj->IsAlive()) return;
    World::Get().DestroyNow(obj);
}

void DontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    World::Get().MakePersistent(obj);
}

}  // namespace eng
