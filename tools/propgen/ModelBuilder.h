#pragma once
// A generated model from its JSON description (assets/Models/props.json and kit.json):
//
//   "coin": {
//     "materials": {"brass": {"color": "#d9a93a", "metallic": 0.9, "roughness": 0.3}},
//     "shapes": [{"cylinder": [0.015, 0.003], "rot": [90, 0, 0], "mat": "brass"}, ...],
//     "parts": {"lid": {"pivot": [0, 0.05, 0.02]},    // shapes with "part": "lid"
//               "body": {"collider": {"center": [...], "size": [...]}}},  // kit: a given collider (or false)
//     "center": "bounds",    // "bounds" (default: centred on the origin), "bottom" (centred
//                            // on x and z, bottom at y = 0) or "none"
//     "extends": "other",    // start from another description, then override
//     "view": {"yaw": 30, "pitch": 22},               // how its icon looks at it
//     "helper": true}        // kit only: lends shapes to others, is not written itself
//
// Materials: "color", "emissive", "roughness", "metallic", "transparent", "doubleSided",
// "texture" (a painter description or a resource path). Shared materials come from the
// file's top-level "materials". A shape {"include": "other", "at": ..., "rot": ...} adds the
// shapes of another description (all into one part when the include names a "part"). Problems are reported and the piece left out.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/render/Model.h"

namespace tools {

struct GeneratedTexture {
    std::string resourcePath;  // "Textures/Props/coin_label"
    std::string png;
};

struct BuiltModel {
    std::shared_ptr<eng::Model> model;
    std::vector<GeneratedTexture> textures;
    nlohmann::json view;  // the description's icon view, resolved through "extends"
};

class ModelLibrary {
public:
    // The whole file: {"materials": {...}, "<group>": {"<name>": description, ...}}.
    ModelLibrary(nlohmann::json file, std::string group, std::string textureFolder)
        : file_(std::move(file)), group_(std::move(group)), textureFolder_(std::move(textureFolder)) {}

    bool Has(const std::string& name) const;
    std::vector<std::string> Names() const;
    // Builds one description; errors name the model.
    BuiltModel Build(const std::string& name, std::vector<std::string>& errors) const;
    // The description with "extends" resolved (no shapes built).
    nlohmann::json Resolve(const std::string& name, std::vector<std::string>& errors, int depth = 0) const;

private:
    void AddShapes(const nlohmann::json& desc, const eng::Mat4& outer, std::map<std::string, std::map<std::string, struct Piece>>& out,
                   nlohmann::json& materials, std::vector<std::string>& errors, int depth, const std::string& intoPart) const;
    nlohmann::json file_;
    std::string group_, textureFolder_;
};

}  // namespace tools
