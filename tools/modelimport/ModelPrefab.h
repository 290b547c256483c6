#pragma once
// The prefab that goes with a model: its body drawn on the root, every other part drawn on a
// child named after it (a "/" in a part name nests it under plain group objects), each child
// standing at the part's pivot so that turning or sliding the child moves the part. Every
// drawn piece gets a BoxCollider around its own vertices, at least 2 cm on a side so thin
// things stay tappable; a frame around an opening can go without one (bodyCollider = false)
// so that taps reach the leaf inside it.
#include <map>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/render/Model.h"

namespace tools {

struct PrefabOptions {
    bool bodyCollider = true;
    std::set<std::string> noCollider;  // parts drawn without a collider
    // Parts whose collider is given rather than taken from the bounds (center, size in the
    // part's space): an open box whose bounds would swallow the parts inside it.
    std::map<std::string, std::pair<eng::Vec3, eng::Vec3>> colliders;
};

nlohmann::json ModelPrefab(const std::string& name, const std::string& modelPath, const eng::Model& model,
                           const PrefabOptions& options = {});

// A collider (center, size) around a part's vertices, in the part's own space.
void PartCollider(const eng::ModelPart& part, eng::Vec3& center, eng::Vec3& size);

}  // namespace tools
