#pragma once
// Component: behaviour attached to a GameObject.
//
// When each step runs (all on the main thread):
// - Awake: once, when the object is first active in the hierarchy — inside Instantiate,
//   AddComponent or the scene load if the object is active, else on its first activation.
//   All components of one load or instantiation are awakened before any of them starts.
// - OnEnable / OnDisable: each time the component becomes active-and-enabled / stops being so
//   (OnEnable follows Awake directly).
// - Start: once, before the component's first Update, at the beginning of the next frame.
// - Update, then LateUpdate: every frame while active and enabled.
// - OnDestroy: when destroyed, only if it was awakened.
// Components with a lower `executionOrder` run each step first; equal orders go in
// hierarchy order (depth-first, parent before children, components in the order added).
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/time/Routine.h"

namespace eng {

class GameObject;
class Transform;

using InvokeId = uint64_t;

class Component : public Object {
public:
    Component();
    ~Component() override;

    GameObject* gameObject = nullptr;  // the owner; valid for the component's whole life
    Transform* transform = nullptr;    // the owner's transform

    // The scene-file type name (set by the registry; empty for unregistered types).
    const std::string& TypeName() const { return typeName_; }

    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    const std::string& GetName() const;

    template <class T>
    T* GetComponent() const;

    // Delayed and repeated calls; they belong to this component and die with it.
    InvokeId Invoke(std::function<void()> fn, float delaySeconds);
    InvokeId InvokeRepeating(std::function<void()> fn, float delaySeconds, float repeatSeconds);
    void CancelInvoke(InvokeId id);
    void CancelInvoke();  // all of this component's calls
    bool IsInvoking() const;

    // Routines run until they finish, are stopped, the component is destroyed or its object
    // is deactivated. A routine runs to its first wait inside this call.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    // Order of this component's steps relative to others (lower first). Set in the constructor.
    int executionOrder = 0;

protected:
    friend class GameObject;
    friend class World;
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class ComponentRegistry;
    friend struct ComponentAccess;
    std::string typeName_;
    bool enabled_ = true;
    bool awakened_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable delivered and OnDisable not yet
};

}  // namespace eng

// Component::GetComponent needs the whole GameObject.
#include "engine/scene/GameObject.h"
