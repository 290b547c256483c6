#pragma once
// Lightmap: what the light baker (tools/lightbake) leaves for a scene, and how the renderer reads
// it. "Lightmaps/<scene>.lmap" holds, for every static mesh it baked, the second UV set of its
// vertices into the scene's atlas "Lightmaps/<scene>.png" (irradiance, RGBM: rgb * a * RGBM_RANGE,
// linear), the pose the mesh was baked at, the lights the bake holds (the renderer leaves them
// out of its real-time loop), a grid of light probes for whatever moves, and the level's
// exposure and colour grade. A set that is missing or damaged is refused as a whole: the scene
// is then lit in real time.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace eng {

class Light;
class MeshRenderer;

struct LightmapEntry {
    std::string path;  // the renderer's object, from the scene root
    std::string part;  // the model part ("" for a single-part model)
    uint32_t vertexCount = 0;
    Mat4 world{1};         // the part's pose when baked; moved, it takes the probes
    std::vector<Vec2> uv;  // one a vertex, into the atlas (0..1, v down the picture)
};

// Irradiance probes: L1 spherical harmonics at the corners of a regular grid. Irradiance
// towards a normal n is max(0, sh[0] + sh[1] n.x + sh[2] n.y + sh[3] n.z), linear RGB.
struct ProbeGrid {
    Vec3 origin{0};
    float spacing = 0.5f;  // metres between probes
    int nx = 0, ny = 0, nz = 0;
    std::vector<Vec3> sh;  // 4 a probe, x fastest, then y, then z

    bool empty() const { return nx <= 0 || ny <= 0 || nz <= 0; }
    bool Contains(Vec3 p, float margin) const;
    // Trilinear between the eight probes around p (clamped into the grid).
    void Sample(Vec3 p, Vec3 out[4]) const;
};

// A light the bake holds, known again at run time by its object's path and what it was.
struct BakedLight {
    std::string path;
    Vec3 position{0};
    Vec3 color{0};  // linear colour × intensity
};

// The look of a level: exposure before the filmic curve, then a grade.
struct ColorGrade {
    float exposure = 1;    // multiplies the linear picture
    float saturation = 1;  // 0 grey, 1 as lit
    float contrast = 1;    // about mid grey, in the tone-mapped picture
    Vec3 tint{1, 1, 1};    // multiplies the tone-mapped picture (warm, cool)
    float bloom = 0.35f;   // strength of the glow around bright and emissive parts
};

struct LightmapSet {
    static constexpr uint32_t VERSION = 2;
    static constexpr float RGBM_RANGE = 8;
    uint64_t sourceHash = 0;  // of what was baked: scene, prefabs, models, lights, baker
    int width = 0, height = 0;
    std::vector<LightmapEntry> entries;
    std::vector<BakedLight> lights;
    ProbeGrid probes;
    ColorGrade grade;

    std::string Serialize() const;
    // Null, with the reason in `error`, for data that is not a whole set of this version.
    static std::optional<LightmapSet> Parse(const std::string& bytes, std::string& error);
};

// RGBM of linear irradiance, and back (what the shader does).
void EncodeRgbm(Vec3 c, uint8_t out[4]);
Vec3 DecodeRgbm(const uint8_t in[4]);

// The scene's baked light at run time: loaded when a scene activates, answering per renderer
// which atlas coordinates it draws with, or that it takes the probes.
class SceneLightmap {
public:
    // Loads "Lightmaps/<scene>" (the set and its atlas). A scene without a bake, or with a
    // damaged one, is said once on the log and lit in real time.
    static void OnSceneLoaded(const std::string& scene);
    static const LightmapSet* Active();  // null when the scene is lit in real time
    static const std::string& AtlasPath();
    // The entry this renderer's part was baked as (of those sharing its path, the one baked
    // nearest `world`), or null. Whether it may still be drawn with it: StillBaked.
    static const LightmapEntry* EntryFor(MeshRenderer& r, const std::string& part, uint32_t vertexCount,
                                         const Mat4& world);
    // False once the part has moved from where it was baked: it takes the probes then.
    static bool StillBaked(const LightmapEntry& e, const Mat4& world);
    // Whether this light's light is in the bake (and so left out of the real-time loop).
    static bool IsBaked(const Light& light);
    // Drops the bake (said once) when a light it holds has been switched off, moved or changed:
    // the scene is then lit in real time, as it would have been without a bake.
    static void CheckLights();
    static void Clear();
};

}  // namespace eng
