#include "tools/modelimport/ModelPrefab.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tools {

using nlohmann::json;

namespace {

// Rounded to a hundredth of a millimetre: readable files, nothing lost that matters.
double Round(float f) { return std::round(double(f) * 1e5) / 1e5; }
json Vec(const eng::Vec3& v) { return json::array({Round(v.x), Round(v.y), Round(v.z)}); }

json Pieces(const std::string& modelPath, const eng::ModelPart& part, bool collider, const PrefabOptions& options) {
    json comps = json::array({{{"type", "MeshRenderer"}, {"model", modelPath}, {"part", part.name}}});
    if (collider) {
        eng::Vec3 c, s;
        PartCollider(part, c, s);
        if (auto it = options.colliders.find(part.name); it != options.colliders.end()) {
            c = it->second.first;
            s = it->second.second;
        }
        comps.push_back({{"type", "BoxCollider"}, {"center", Vec(c)}, {"size", Vec(s)}});
    }
    return comps;
}

// The child node at a path of names, made (as an empty group at the parent's origin) when missing.
json& NodeAt(json& root, const std::string& path) {
    json* cur = &root;
    size_t start = 0;
    while (true) {
        size_t slash = path.find('/', start);
        std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        json& children = (*cur)["children"];
        if (!children.is_array()) children = json::array();
        json* next = nullptr;
        for (auto& c : children)
            if (c.value("name", "") == name) next = &c;
        if (!next) {
            children.push_back({{"name", name}});
            next = &children.back();
        }
        cur = next;
        if (slash == std::string::npos) return *cur;
        start = slash + 1;
    }
}

}  // namespace

void PartCollider(const eng::ModelPart& part, eng::Vec3& center, eng::Vec3& size) {
    center = (part.boundsMin + part.boundsMax) * 0.5f;
    size = glm::max(part.boundsMax - part.boundsMin, eng::Vec3(0.02f));
}

json ModelPrefab(const std::string& name, const std::string& modelPath, const eng::Model& model, const PrefabOptions& options) {
    json root = {{"name", name}};
    // Parents before their children, so that a child can stand relative to its parent's pivot.
    std::vector<const eng::ModelPart*> parts;
    for (auto& p : model.parts) parts.push_back(&p);
    auto depth = [](const std::string& n) { return std::count(n.begin(), n.end(), '/'); };
    std::stable_sort(parts.begin(), parts.end(), [&](auto* a, auto* b) { return depth(a->name) < depth(b->name); });
    for (auto* part : parts) {
        if (part->name == "body") {
            root["components"] = Pieces(modelPath, *part, options.bodyCollider && !options.noCollider.count(part->name), options);
            continue;
        }
        // Group objects stand at their parent's origin, so the nearest ancestor that is a part
        // decides where this child stands from.
        eng::Vec3 parentPivot(0);
        for (std::string up = part->name; up.rfind('/') != std::string::npos;) {
            up.resize(up.rfind('/'));
            if (const eng::ModelPart* parent = model.FindPart(up)) {
                parentPivot = parent->pivot;
                break;
            }
        }
        json& node = NodeAt(root, part->name);
        node["position"] = Vec(part->pivot - parentPivot);
        node["components"] = Pieces(modelPath, *part, !options.noCollider.count(part->name), options);
    }
    return root;
}

}  // namespace tools
