#pragma once
// State carried through reading, copying and preloading of serialised fields.
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class GameObject;
class Object;
class Scene;

struct ReadContext {
    std::string file;          // for messages: the scene or prefab file
    GameObject* holder = nullptr;  // the object whose component is being read
    std::string componentType;
    std::string fieldName;
    Scene* scene = nullptr;    // for "/root/child" references
    std::vector<std::function<void()>> deferred;  // reference resolution after the tree is built
    int errors = 0;
    void Error(const std::string& what);  // logs "file: object path: Type.field: what"
    // The object at a reference path relative to `from` ("a/b", "..", "/Root/a").
    GameObject* ResolvePath(GameObject* from, const std::string& path) const;
};

struct CloneContext {
    std::unordered_map<const Object*, Object*> map;  // original -> copy, for every object and component
    template <class T>
    T* Map(T* original) const {
        if (!original) return nullptr;
        auto it = map.find(original);
        return it == map.end() ? original : static_cast<T*>(it->second);
    }
};

struct PreloadContext {
    std::string file;
    int loaded = 0;
};

}  // namespace eng
