#pragma once
// What the baker takes from a loaded scene: every drawn mesh in world space (the lit, opaque
// ones get lightmap charts; glass is left out; unlit pictures glow), the lights that keep still,
// and the room's ambient light and sky. A light that flickers (a flame, a failing tube) stays
// real-time, and so does a light off at the start (it is not enabled, so it is not here).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Lightmap.h"
#include "tools/lightbake/Baker.h"
#include "tools/modelimport/LightmapCharts.h"

namespace eng {
class Light;
class MeshRenderer;
}  // namespace eng

namespace lightbake {

struct GatheredScene {
    BakeScene scene;
    BakeSettings settings;
    std::vector<eng::LightmapEntry> entries;         // one for each lightmapped mesh, uv filled by Chart
    std::vector<size_t> meshOfEntry;                 // its BakeMesh
    std::vector<std::vector<eng::Vec3>> modelSpace;  // its positions in model space (the chart groups)
    std::vector<eng::BakedLight> bakedLights;
    std::vector<std::string> keptRealTime;  // lights left to the real-time loop, and why
    std::vector<std::string> noCharts;      // meshes lit by the probes instead (cannot be charted)
    uint64_t hash = 0;                      // of everything above that the light depends on
};

// Reads the scene now loaded (MeshRenderer::All, Light::All, RenderSettings::Active); the grade
// counts in the hash, as it is part of the set.
// `alsoDrawn`: renderers to take even when inactive now (the rooms a level hides at its start
// until the player walks in; the baker notes them before the first frame).
// `alsoLit`: lights noted then; one is baked when only its room is hidden now.
GatheredScene GatherLoadedScene(const eng::ColorGrade& grade = {},
                                const std::vector<eng::MeshRenderer*>& alsoDrawn = {},
                                const std::vector<eng::Light*>& alsoLit = {});

// Charts and packs every lightmapped mesh; answers the density (texels a metre), 0 when the
// atlas cannot hold them.
float Chart(GatheredScene& g, const lightmap::PackOptions& options);

struct BakeOutput {
    eng::LightmapSet set;
    BakeResult result;
    float density = 0;  // texels a metre
};

// Charts, packs and bakes; false (with the reason) when the meshes do not fit the atlas.
bool BakeGathered(GatheredScene& g, const eng::ColorGrade& grade, const lightmap::PackOptions& pack, int threads,
                  BakeOutput& out, std::string& error);

// Whether `dir` holds a whole set for `scene` baked from the same inputs (`hash`).
bool UpToDate(const std::string& dir, const std::string& scene, uint64_t hash);

// Writes <dir>/<scene>.png (RGBM) and <scene>.lmap, each under a temporary name first.
bool WriteBake(const std::string& dir, const std::string& scene, const BakeOutput& out, std::string& error);

}  // namespace lightbake
