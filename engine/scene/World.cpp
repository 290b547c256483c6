/*
 * Keeps the single live World, which owns an active and a persistent scene, and runs the frame
 * steps over their object trees. A component passes from the start queue to Start, and
 * SnapshotComponents lists it for updates only once it has started. Destroy requests wait in
 * queues until RunDestroys hands them to DestroyNow. Callbacks may change the hierarchy, so the
 * frame steps hold Ref handles that read as null once their target is gone.
 */
#include "engine/scene/World.h"

#include <algorithm>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace eng {

namespace {
World* gWorld = nullptr;
}

World::World() {
    activeOwned_ = std::make_unique<Scene>("untitled");
    active_ = activeOwned_.get();
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad");
}

World& World::Get() {
    if (!gWorld) gWorld = new World();
    return *gWorld;
}

// gWorld stays set while objects die, so a callback that asks for Get reaches this world instead
// of creating a second one.
void World::Reset() {
    if (!gWorld) return;
    World& w = *gWorld;
    // Each DestroyNow erases the root from its scene's list, which is what ends the loop; taking
    // the last one avoids shifting the others.
    for (Scene* s : {w.active_, w.persistent_.get()}) {
        while (!s->roots_.empty()) w.DestroyNow(s->roots_.back().get());
    }
    delete gWorld;
    gWorld = nullptr;
}

Scene* World::ReplaceActiveScene(const std::string& name) {
    while (!active_->roots_.empty()) DestroyNow(active_->roots_.back().get());
    // The old roots are gone before the scene that lists them is freed, because DestroyObjectTree
    // reaches that list through the root's scene_.
    activeOwned_ = std::make_unique<Scene>(name);
    active_ = activeOwned_.get();
    return active_;
}

std::vector<Scene*> World::LoadedScenes() const { return {active_, persistent_.get()}; }

void World::MakePersistent(GameObject* obj) {
    while (obj->parent_) obj = obj->parent_;
    Scene* from = obj->scene_;
    if (from == persistent_.get() || !from) return;
    auto it = std::find_if(from->roots_.begin(), from->roots_.end(), [&](auto& u) { return u.get() == obj; });
    if (it == from->roots_.end()) return;
    // Ownership leaves the list before the erase; erasing a filled pointer would delete the
    // object.
    auto owned = std::move(*it);
    from->roots_.erase(it);
    obj->scene_ = persistent_.get();
    persistent_->roots_.push_back(std::move(owned));
}

std::vector<GameObject*> World::CollectActiveObjects() const {
    std::vector<GameObject*> out;
    std::vector<GameObject*> stack;
    for (Scene* s : LoadedScenes()) {
        // Pushing in reverse makes the stack pop in hierarchy order: with roots A and D, and B and
        // C under A, the result is A, B, C, D.
        for (size_t i = s->roots_.size(); i-- > 0;) stack.push_back(s->roots_[i].get());
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            // An inactive or dead object is dropped before its children are pushed, so its whole
            // subtree is skipped.
            if (!o->activeInHierarchy_ || !o->IsAlive()) continue;
            out.push_back(o);
            for (size_t i = o->children_.size(); i-- > 0;) stack.push_back(o->children_[i].get());
        }
    }
    return out;
}

std::vector<Component*> World::SnapshotComponents() const {
    std::vector<Component*> out;
    bool ordered = false;
    for (GameObject* o : CollectActiveObjects())
        for (size_t i = 1; i < o->components_.size(); i++) {  // [0] is the Transform
            Component* c = o->components_[i].get();
            if (c->enabled_ && c->started_) {
                out.push_back(c);
                // The sort is skipped while every order is 0; otherwise lower values run first and
                // ties keep hierarchy order.
                ordered |= c->executionOrder != 0;
            }
        }
    if (ordered)
        std::stable_sort(out.begin(), out.end(),
                         [](Component* a, Component* b) { return a->executionOrder < b->executionOrder; });
    return out;
}

void World::QueueStart(Component* c) { pendingStarts_.emplace_back(c); }

void World::RunStarts() {
    // Components enabled by a Start run their own Start in this same pass.
    while (!pendingStarts_.empty()) {
        std::vector<Ref<Component>> batch;
        batch.swap(pendingStarts_);
        std::stable_sort(batch.begin(), batch.end(), [](const Ref<Component>& a, const Ref<Component>& b) {
            return (a ? a->executionOrder : 0) < (b ? b->executionOrder : 0);
        });
        for (auto& r : batch) {
            Component* c = r.Get();
            // A component that is inactive now leaves the queue here and must be queued again to
            // start.
            if (!c || c->started_ || !c->IsActiveAndEnabled()) continue;
            c->started_ = true;
            c->Start();
        }
    }
}

void World::RunUpdates() {
    walking_++;
    auto comps = SnapshotComponents();
    std::vector<Ref<Component>> refs(comps.begin(), comps.end());
    for (auto& r : refs) {
        Component* c = r.Get();
        if (c && c->IsActiveAndEnabled()) c->Update();
    }
    walking_--;
}

void World::RunLateUpdates() {
    walking_++;
    auto comps = SnapshotComponents();
    std::vector<Ref<Component>> refs(comps.begin(), comps.end());
    for (auto& r : refs) {
        Component* c = r.Get();
        if (c && c->IsActiveAndEnabled()) c->LateUpdate();
    }
    walking_--;
}

void World::QueueDestroy(Object* obj) {
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        // Repeated requests for an object collapse into one entry. A component may be queued
        // twice, but its second Ref is null once the first has destroyed it.
        if (go->destroyQueued_) return;
        go->destroyQueued_ = true;
    }
    destroyQueue_.emplace_back(obj);
}

void World::QueueDelayedDestroy(Object* obj, float delaySeconds) {
    // With a delay of 2 at time 10 the entry is due at 12 and goes in the first RunDestroys at or
    // after that time.
    delayedDestroys_.push_back({Ref<Object>(obj), Time::timeAsDouble() + delaySeconds});
}

void World::RunDestroys() {
    double now = Time::timeAsDouble();
    for (auto& d : delayedDestroys_)
        if (d.obj && now >= d.due) {
            QueueDestroy(d.obj.Get());
            // An emptied Ref marks the entry as handled; the erase below also drops entries whose
            // object died some other way.
            d.obj.Reset();
        }
    std::erase_if(delayedDestroys_, [](const Delayed& d) { return !d.obj; });
    // OnDestroy may destroy more; those go in the same pass.
    while (!destroyQueue_.empty()) {
        std::vector<Ref<Object>> batch;
        batch.swap(destroyQueue_);
        for (auto& r : batch)
            if (Object* o = r.Get()) DestroyNow(o);
    }
}

void World::DestroyNow(Object* obj) {
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        DestroyObjectTree(go);
    } else if (auto* c = dynamic_cast<Component*>(obj)) {
        if (dynamic_cast<Transform*>(c)) {
            Log::Error("cannot destroy the Transform of '%s'; destroy the object instead", c->gameObject->name.c_str());
            return;
        }
        DestroyComponentNow(c);
    }
}

void World::DestroyComponentNow(Component* c) {
    GameObject* go = c->gameObject;
    if (c->enabledCalled_) {
        // Cleared first, so that a destroy made from OnDisable does not call it again.
        c->enabledCalled_ = false;
        c->OnDisable();
    }
    if (c->awakened_) c->OnDestroy();
    c->MarkDead();
    auto& list = go->components_;
    // The callbacks may have changed the list, so the component is looked up only now; the erase
    // frees it.
    auto it = std::find_if(list.begin(), list.end(), [&](auto& u) { return u.get() == c; });
    if (it != list.end()) list.erase(it);
}

// Works in passes over the whole tree: the OnDisable calls come before the first OnDestroy, and
// this call frees nothing until both passes are done, so callbacks can still reach the other
// objects of the tree.
void World::DestroyObjectTree(GameObject* root) {
    if (!root->IsAlive()) return;
    std::vector<GameObject*> all;
    root->CollectChildren(all, true);
    // Mark first so that nothing started from a callback below finds these objects alive.
    for (GameObject* o : all) o->activeInHierarchy_ = false;
    for (GameObject* o : all)
        for (size_t i = 0; i < o->components_.size(); i++) {
            Component* c = o->components_[i].get();
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->OnDisable();
            }
        }
    for (GameObject* o : all)
        for (size_t i = 0; i < o->components_.size(); i++) {
            Component* c = o->components_[i].get();
            if (c->awakened_ && c->IsAlive()) {
                c->OnDestroy();
            }
            c->MarkDead();
        }
    for (GameObject* o : all) o->MarkDead();
    // Remove from the owner list; the unique_ptr frees the whole tree.
    std::vector<std::unique_ptr<GameObject>>* list = nullptr;
    if (root->parent_)
        list = &root->parent_->children_;
    else if (root->scene_)
        list = &root->scene_->roots_;
    if (list) {
        auto it = std::find_if(list->begin(), list->end(), [&](auto& u) { return u.get() == root; });
        if (it != list->end()) list->erase(it);
    }
}

void World::EndConstruction(const std::vector<GameObject*>& roots) {
    constructing_--;
    // Inner blocks wake nothing; only the roots given to the outermost call are walked here.
    if (constructing_ > 0) return;
    // activeInHierarchy is already right for the whole of each new tree (it was kept while
    // building); now awaken every component in hierarchy order, so that a parent's Awake sees
    // its active children as active, and all of them wake before any Start.
    for (GameObject* r : roots) {
        if (!r || !r->IsAlive()) continue;
        std::vector<GameObject*> all;
        r->CollectChildren(all, true);
        std::vector<Ref<GameObject>> refs(all.begin(), all.end());
        for (auto& ref : refs) {
            GameObject* o = ref.Get();
            if (o && o->activeInHierarchy_) o->WakeComponents();
        }
    }
}

}  // namespace eng
