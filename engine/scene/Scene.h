#pragma once
// Scene: owns its root objects, in order.
#include <memory>
#include <string>
#include <vector>

namespace eng {

class GameObject;

class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();
    const std::string& name() const { return name_; }
    size_t RootCount() const { return roots_.size(); }
    GameObject* Root(size_t i) const { return roots_[i].get(); }
    std::vector<GameObject*> GetRootGameObjects() const;
    // First root (or descendant, by "a/b" path from a root) with this name.
    GameObject* FindByPath(const std::string& path) const;

private:
    friend class GameObject;
    friend class Transform;
    friend class World;
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace eng
