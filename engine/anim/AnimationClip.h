#pragma once
// AnimationClip: keyframed local position, rotation and scale of an object and its children,
// and named float properties of their materials. Files are ".anim" JSON under "Animations/"
// ("Animations/door_open"):
//
//   {"length": 1.5, "loop": false,
//    "curves": [{"path": "Lid",  "property": "rotation", "keys": [[0, 0, 0, 0], [1.5, -80, 0, 0]]},
//               {"path": "",     "property": "position", "keys": [[0, 0, 0, 0], [1, 0, 0.4, 0]]},
//               {"path": "Body", "property": "material._Cut", "slot": 0, "keys": [[0, 0], [1.5, 1]]}]}
//
// `path` is relative to the animated object ("" is the object itself); `property` is
// "position", "rotation" (Euler degrees) or "scale", all local, with keys [time, x, y, z]; or
// "material.<name>", a float of the MeshRenderer's material in `slot` (0 unless given; the
// renderer's own copy), with keys [time, value]. Values are linear between keys (rotations
// slerp the shorter way) and hold before the first and after the last key. `length` defaults
// to the last key's time. The clip's name is the file's base name. Bad curves are logged and
// skipped; the rest of the clip still plays.
#include <memory>
#include <string>
#include <vector>

#include "engine/asset/Resource.h"
#include "engine/math/Math.h"

namespace eng {

class AnimationClip : public Resource {
public:
    enum class Property { Position, Rotation, Scale, MaterialFloat };
    struct Key {
        float time = 0;  // seconds
        Vec3 value{0};   // position, scale or Euler degrees as written; a material float in x
        Quat rotation{1, 0, 0, 0};
    };
    struct Curve {
        std::string path;
        Property property = Property::Position;
        std::string materialProperty;  // MaterialFloat: the float's name ("_Cut")
        int materialSlot = 0;          // MaterialFloat: the renderer's material index
        std::vector<Key> keys;  // sorted by time, at least one
        Vec3 SampleVec(float time) const;
        Quat SampleRotation(float time) const;
    };

    std::string name;
    float length = 0;  // seconds
    bool loop = false;
    std::vector<Curve> curves;

    static std::vector<std::string> Extensions() { return {".anim"}; }
    static std::shared_ptr<AnimationClip> LoadFromFile(const std::string& file);
    // Parses the JSON text of a clip; errors name `fileForMessages`. Null when it is not a clip.
    static std::shared_ptr<AnimationClip> FromJson(const std::string& text, const std::string& name,
                                                   const std::string& fileForMessages);
};

}  // namespace eng
