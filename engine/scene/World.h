#pragma once
// World: the loaded scenes and the frame steps that drive components.
//
// Frame order (see Engine::Step): input → pending Starts → Update → scheduler → tweens →
// LateUpdate → deferred destroys → scene activation → render.
// Changing the hierarchy while a step walks it is safe: each step walks a snapshot and
// skips what was destroyed or deactivated meanwhile.
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Object.h"

namespace eng {

class Scene;
class GameObject;
class Component;

class World {
public:
    static World& Get();
    // Destroys every object and scene and starts empty (tests, shutdown).
    static void Reset();

    Scene* ActiveScene() const { return active_; }
    Scene* PersistentScene() const { return persistent_.get(); }  // DontDestroyOnLoad objects
    // Replaces the active scene by an empty one of this name; the old one's objects are
    // destroyed at once (OnDisable, OnDestroy), except those kept across loads.
    Scene* ReplaceActiveScene(const std::string& name);
    // Active scene first, then the persistent one.
    std::vector<Scene*> LoadedScenes() const;

    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    void RunDestroys();

    // Every active object in hierarchy order (persistent scene after the active one).
    std::vector<GameObject*> CollectActiveObjects() const;

    // Internals used by GameObject and the scene reader.
    void QueueStart(Component* c);
    void QueueDestroy(Object* obj);
    void QueueDelayedDestroy(Object* obj, float delaySeconds);
    void MakePersistent(GameObject* obj);
    void DestroyNow(Object* obj);
    bool IsConstructing() const { return constructing_ > 0; }
    void BeginConstruction() { constructing_++; }
    // Ends a construction block; when the outermost ends, wakes the given roots' trees.
    void EndConstruction(const std::vector<GameObject*>& roots);
    bool IsWalkingUpdates() const { return walking_ > 0; }

private:
    World();
    std::vector<Component*> SnapshotComponents() const;
    void DestroyObjectTree(GameObject* obj);
    void DestroyComponentNow(Component* c);

    std::unique_ptr<Scene> activeOwned_;
    Scene* active_ = nullptr;
    std::unique_ptr<Scene> persistent_;
    std::vector<Ref<Component>> pendingStarts_;
    std::vector<Ref<Object>> destroyQueue_;
    struct Delayed { Ref<Object> obj; double due; };
    std::vector<Delayed> delayedDestroys_;
    int constructing_ = 0;
    int walking_ = 0;
};

}  // namespace eng
