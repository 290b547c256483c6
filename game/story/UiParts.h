#pragma once
// UiParts: the lookups every panel makes when it is created: a part by child path, and a text
// by language key. A missing part answers null; callers test it and name it in one message.
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace game {

struct UiParts {
    static eng::GameObject* Obj(const eng::Transform* root, const std::string& path) {
        eng::Transform* t = root ? root->Find(path) : nullptr;
        return t ? t->gameObject : nullptr;
    }
    template <class T>
    static T* Get(const eng::Transform* root, const std::string& path) {
        eng::GameObject* o = Obj(root, path);
        return o ? o->GetComponent<T>() : nullptr;
    }
    // The key's text in the current language; the key itself while no language manager runs.
    static std::string Lang(const std::string& key);
};

}  // namespace game
