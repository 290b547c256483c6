#pragma once
// Prefabs and scene files: JSON object trees.
//
// An object node: {"name", "active", "position", "rotation" (Euler), "scale", "layer", "tag",
// "components": [{"type": "Gate", "enabled": true, <fields by code name>}], "children": [...]}.
// A prefab instance: {"prefab": "Prefabs/Door", <any node keys as overrides>,
// "overrides": {"child/path": {<node keys>}}}; override components merge into the first
// component of the same type, or are added. References are paths relative to the holder
// ("a/b", ".."), or from the scene root with a leading "/".
// A scene file: {"objects": [<nodes>]}. Prefab files end in ".prefab", scenes in ".scene".
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/asset/Resource.h"

namespace eng {

class GameObject;
class Transform;
class Scene;

// The trees are held out of line so that loading a prefab does not compile nlohmann's parser.
class Prefab : public Resource {
public:
    Prefab();
    const nlohmann::json& root() const { return *root_; }  // the node with nested prefabs expanded
    std::string file;
    static std::vector<std::string> Extensions() { return {".prefab"}; }
    // Parses, expands nested prefabs and preloads every resource the fields name.
    static std::shared_ptr<Prefab> LoadFromFile(const std::string& file);

private:
    std::shared_ptr<nlohmann::json> root_;
};

class SceneAsset : public Resource {
public:
    SceneAsset();
    const nlohmann::json& objects() const { return *objects_; }  // array of expanded nodes
    std::string file;
    static std::vector<std::string> Extensions() { return {".scene"}; }
    static std::shared_ptr<SceneAsset> LoadFromFile(const std::string& file);

private:
    std::shared_ptr<nlohmann::json> objects_;
};

// Parses JSON text; on failure answers false with "file:line:column: malformed JSON: reason" in
// `error`, or logged when no `error` is given.
bool ParseJson(const std::string& text, const std::string& file, nlohmann::json& out, std::string* error = nullptr);

// Builds a copy of the prefab under parent (scene root when null); creation steps run inside.
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
inline GameObject* Instantiate(const std::shared_ptr<Prefab>& prefab, Transform* parent = nullptr) {
    return prefab ? Instantiate(*prefab, parent) : nullptr;
}
// Builds a node tree given as JSON (tests, tools).
GameObject* InstantiateJson(const nlohmann::json& node, Transform* parent, const std::string& fileForMessages);
// Builds every root of a scene asset into scene; answers the number of errors reported.
int BuildScene(const SceneAsset& asset, Scene* scene);

}  // namespace eng
