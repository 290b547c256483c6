#pragma once
// assets/Models/manifest.json: which library models the game imports and how.
//
//   {"archives": {"Scopia.sh3f": {"credit": "...", "licenceName": "...", "licenceUrl": "..."}},
//    "models": [{
//      "name": "door",                       // → Models/door.rlmesh
//      "title": "Door", "archive": "Scopia.sh3f", "path": "scopia/door/door.obj",
//      "creator": "Scopia", "licence": "CC-BY-3.0", "url": "",
//      "sizeCm": [96, 210, 17.5],            // catalogue width, height, depth
//      "rotation": [1,0,0, 0,1,0, 0,0,1],    // catalogue modelRotation, row-major (optional)
//      "creaseDeg": 40,                      // normals: sharper edges stay hard
//      "drop": ["cord*"],                    // objects left out
//      "parts": [{"name": "leaf", "objects": ["sweethome3d_opening_on_hinge_1*"],
//                 "box": [[x0,y0,z0],[x1,y1,z1]],   // optional: faces whose centre is inside (metres)
//                 "pivot": "hinge"}],        // "center", "hinge", [x,y,z], {"x": "min", "y": 0, "z": "max"}
//      "materials": {"glass*": {"baseColor": [0.6,0.8,0.9,0.3], "transparent": true}},
//      "bodyCollider": false,                // a frame: only the leaf is tapped
//      "use": "rooms: panel door"}]}
//
// Objects are OBJ group names, matched with * and ?. Faces no part claims go to "body"
// (pivot at the model origin) unless autoParts is false, in which case only explicit
// parts are split out. Library-named moving parts (sweethome3d_opening_on_hinge_N,
// _on_rail_N) become parts "opening_on_hinge_N" / "opening_on_rail_N" by themselves.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace tools {

struct PivotRule {
    enum class Kind { Center, Hinge, Point, Anchor, Origin };
    Kind kind = Kind::Center;
    eng::Vec3 point{0};         // Point: model space, metres
    int anchor[3] = {0, 0, 0};  // Anchor: -1 min, 0 centre, +1 max, 2 = the number in point
    std::string hingeObjects;   // Hinge: objects whose box centre is the axis ("" = from the part)
};

struct PartEntry {
    std::string name;
    std::vector<std::string> objects;  // empty: any object (with box)
    std::optional<std::pair<eng::Vec3, eng::Vec3>> box;
    PivotRule pivot;
};

struct MaterialOverride {
    std::optional<eng::Color> baseColor, emissive;
    std::optional<float> roughness, metallic;
    std::optional<bool> doubleSided, transparent;
    std::optional<std::string> texture;  // "" removes the texture
};

struct ModelEntry {
    std::string name, title, archive, path, creator, licence, url, use;
    eng::Vec3 sizeCm{0};  // width (x), height (y), depth (z)
    std::optional<std::vector<float>> rotation;
    float creaseDeg = 40;
    bool autoParts = true;
    bool doubleSided = false;  // every material drawn from both sides
    bool bodyCollider = true;  // false for frames around a leaf: taps must reach the leaf
    std::vector<std::string> drop;
    std::vector<PartEntry> parts;
    std::vector<std::pair<std::string, MaterialOverride>> materials;  // glob → override, in file order
};

struct ArchiveCredit {
    std::string credit, licenceName, licenceUrl;
};

struct Manifest {
    std::map<std::string, ArchiveCredit> archives;
    std::vector<ModelEntry> models;
};

// Reads the manifest; false with a message per problem in errors (and nothing half-read is
// used: a model with a bad entry is left out and named in errors).
bool ReadManifest(const std::string& text, Manifest& out, std::vector<std::string>& errors);

// Shell-style match of a name against a pattern with * and ?.
bool GlobMatch(const std::string& pattern, const std::string& name);

}  // namespace tools
