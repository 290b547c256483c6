#pragma once
// GameObject: a named node of the scene hierarchy. It owns its Transform, its components
// and its children; everyone else holds it through Ref<GameObject>.
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/scene/Component.h"

namespace eng {

class Component;
class Transform;
class Scene;

class GameObject : public Object {
public:
    // Makes an object under `parent`, or at the root of the active scene when null.
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    // Finds an active object by name anywhere in the loaded scenes (first in hierarchy order).
    static GameObject* Find(const std::string& name);

    ~GameObject() override;

    std::string name;
    int layer = 0;  // 0..31; raycasts filter by a mask of layers
    std::string tag;

    Transform* transform() const { return transform_; }
    Scene* GetScene() const;

    void SetActive(bool active);
    bool IsActiveSelf() const { return activeSelf_; }
    bool IsActiveInHierarchy() const { return activeInHierarchy_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }
    // Attaches a component made elsewhere (the scene reader); runs its creation step when active.
    Component* AttachComponent(std::unique_ptr<Component> c);

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && c->IsAlive()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && c->IsAlive()) out.push_back(t);
        return out;
    }
    // Depth-first from this object; inactive objects are skipped unless asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This object, then its parents.
    template <class T>
    T* GetComponentInParent() const;

    Component* GetComponentByTypeName(const std::string& typeName) const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // Children in order (same order as transform()->GetChild(i)).
    size_t ChildCount() const { return children_.size(); }
    GameObject* Child(size_t i) const { return children_[i].get(); }
    GameObject* Parent() const { return parent_; }

private:
    friend class Transform;
    friend class Scene;
    friend class World;
    friend struct ObjectBuilder;
    explicit GameObject(std::string name);
    void UpdateActiveInHierarchy(bool parentActive);
    void WakeComponents();  // creation step of every component not yet awake (end of a build)
    void CollectChildren(std::vector<GameObject*>& out, bool includeInactive) const;

    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;  // [0] is the Transform
    std::vector<std::unique_ptr<GameObject>> children_;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;  // set on roots; children ask their root
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyQueued_ = false;
};

// Copies an object (its serialised fields) under `parent` (scene root when null). References
// inside the copied tree point into the copy. The copy's creation steps run inside the call.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
template <class T>
T* Instantiate(const T* originalComponent, Transform* parent = nullptr);

// Deferred: removed at the end of the current frame (after LateUpdate), or after `delay`
// seconds of scaled time. Code later in the same frame still sees it.
void Destroy(Object* obj, float delaySeconds = 0);
// At once; for tools and tests.
void DestroyImmediate(Object* obj);
// Keeps a root object (or the root of the given object) across scene loads.
void DontDestroyOnLoad(GameObject* obj);

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<GameObject*> objs;
    CollectChildren(objs, includeInactive);
    for (auto* o : objs)
        if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
}
template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<GameObject*> objs;
    CollectChildren(objs, includeInactive);
    std::vector<T*> out;
    for (auto* o : objs)
        for (auto* t : o->GetComponents<T>()) out.push_back(t);
    return out;
}
template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
}
template <class T>
T* Component::GetComponent() const {
    return gameObject->GetComponent<T>();
}
template <class T>
T* Instantiate(const T* originalComponent, Transform* parent) {
    GameObject* copy = Instantiate(originalComponent->gameObject, parent);
    return copy ? copy->GetComponent<T>() : nullptr;
}

}  // namespace eng
