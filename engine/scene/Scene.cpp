/*
 * Answers queries over a scene's root objects, handing the part of a path below the root to
 * Transform::Find.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace eng {

Scene::Scene(std::string name) : name_(std::move(name)) {}
Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    for (auto& r : roots_)
        if (r->IsAlive()) out.push_back(r.get());
    return out;
}

GameObject* Scene::FindByPath(const std::string& path) const {
    std::string first = path, rest;
    if (auto slash = path.find('/'); slash != std::string::npos) {
        first = path.substr(0, slash);
        rest = path.substr(slash + 1);
    }
    // Roots may share a name, so a root without the remaining path does not end the search: for
    // `door/handle`, a second `door` is tried when the first has no `handle`.
    for (auto& r : roots_) {
        if (!r->IsAlive() || r->name != first) continue;
        if (rest.empty()) return r.get();
        if (Transform* t = r->transform()->Find(rest)) return t->gameObject;
    }
    return nullptr;
}

}  // namespace eng
