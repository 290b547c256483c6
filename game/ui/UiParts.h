#pragma once
// UiParts: finding a panel's parts by child path. A part that the template lacks is a content
// fault: it is logged with the panel's name and the path, and the caller gets null and skips
// what needed it.
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace eng {
class Text;
}

namespace game {

class UiParts {
public:
    static void LogMissing(const eng::GameObject* owner, const std::string& path, const char* what);

    // The object at path below root (root itself for an empty path), or null (logged).
    static eng::GameObject* Object(eng::Transform* root, const std::string& path) {
        if (!root) return nullptr;
        eng::Transform* t = path.empty() ? root : root->Find(path);
        if (!t) {
            LogMissing(root->gameObject, path, "object");
            return nullptr;
        }
        return t->gameObject;
    }
    static eng::Transform* Trans(eng::Transform* root, const std::string& path) {
        eng::GameObject* o = Object(root, path);
        return o ? o->transform() : nullptr;
    }
    // The component T on the object at path, or null (logged).
    template <class T>
    static T* Get(eng::Transform* root, const std::string& path, const char* what = "component") {
        eng::GameObject* o = Object(root, path);
        if (!o) return nullptr;
        T* c = o->GetComponent<T>();
        if (!c) LogMissing(root->gameObject, path, what);
        return c;
    }
    // The same without a message, for optional parts.
    template <class T>
    static T* Optional(eng::Transform* root, const std::string& path) {
        if (!root) return nullptr;
        eng::Transform* t = root->Find(path);
        return t ? t->gameObject->GetComponent<T>() : nullptr;
    }
    static eng::GameObject* OptionalObject(eng::Transform* root, const std::string& path) {
        if (!root) return nullptr;
        eng::Transform* t = root->Find(path);
        return t ? t->gameObject : nullptr;
    }

    // Sets a label's text when the label is there.
    static void SetText(eng::Text* label, const std::string& text);
    static void SetActive(eng::GameObject* obj, bool active) {
        if (obj) obj->SetActive(active);
    }
    // The text of a language key (the missing-key placeholder when the table lacks it; the
    // key itself, logged, when the language manager is not there).
    static std::string Lang(const std::string& key);
};

}  // namespace game
