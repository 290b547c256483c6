#pragma once
// The light baker's core: static triangles in world space, the lights, the sky and the ambient
// term in; the scene's lightmap atlas (irradiance a texel) and probe grid out. Embree traces;
// no engine scene is needed, so tests build their rooms by hand.
//
// Irradiance is in the renderer's units: a surface of albedo a shows a × E, the ambient light
// and an emissive colour are already in them. A texel gets the direct light of every light
// (soft: a lamp of radius `size` is sampled over its sphere), the ambient light times its
// occlusion, and `bounces` passes of light gathered from the surfaces around it (each pass sees
// the last one's result), with the sky where a ray leaves the room.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Light.h"
#include "engine/render/Lightmap.h"

namespace lightbake {

using eng::Vec2;
using eng::Vec3;

struct BakeMesh {
    std::vector<Vec3> position;  // world
    std::vector<Vec3> normal;    // world, unit
    std::vector<Vec2> uv;        // into the atlas; empty: no lightmap (it only blocks and bounces)
    std::vector<uint32_t> indices;
    std::vector<uint32_t> materialOfTriangle;  // into BakeScene::materials
};

struct BakeMaterial {
    Vec3 albedo{0.5f};  // linear, the texture's mean included
    Vec3 emissive{0};   // linear
};

struct BakeLight {
    eng::LightType type = eng::LightType::Point;
    Vec3 position{0};
    Vec3 direction{0, 0, 1};  // where it shines (spot, directional)
    Vec3 color{1};            // linear × intensity
    float range = 10;
    float spotAngle = 30;  // full cone, degrees
    float size = 0.08f;    // metres (see Light::size)
};

struct BakeSettings {
    int width = 1024, height = 1024;
    int bounces = 2;
    int gatherRays = 48;                 // a texel, each bounce
    int lightSamples = 12;               // a light, a texel, when it has a size
    float aoDistance = 0.6f;             // metres: nearer hits darken the ambient term
    Vec3 ambient{0};                     // linear
    Vec3 sky{0}, horizon{0}, ground{0};  // what a ray leaving the scene sees (linear)
    float probeSpacing = 0.5f;
    int probeRays = 96;
    int threads = 4;
};

struct BakeScene {
    std::vector<BakeMesh> meshes;
    std::vector<BakeMaterial> materials;
    std::vector<BakeLight> lights;
};

struct BakeResult {
    int width = 0, height = 0;
    std::vector<Vec3> irradiance;  // width × height, rows from the top (v = 0)
    std::vector<uint8_t> covered;  // 1 where a surface owns the texel
    eng::ProbeGrid probes;
    int texels = 0;  // owned by a surface
    double seconds = 0;
};

// A light's irradiance at a point, without shadows (the law the bake follows).
Vec3 DirectUnshadowed(const BakeLight& l, Vec3 p, Vec3 n);

BakeResult Bake(const BakeScene& scene, const BakeSettings& settings);

// The irradiance at an atlas coordinate (bilinear over owned texels).
Vec3 Lookup(const BakeResult& r, Vec2 uv);

}  // namespace lightbake
