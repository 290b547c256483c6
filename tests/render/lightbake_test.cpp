// The light baker's laws (irradiance, soft shadows, occlusion), the lightmap charts, the
// baker's up-to-date check and the renderer's fallback when a scene's bake is missing or damaged.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "engine/asset/Resources.h"
#include "engine/harness/Harness.h"
#include "engine/render/Light.h"
#include "engine/render/Lightmap.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/serialize/SceneManager.h"
#include "tests/render/RenderTestSupport.h"
#include "tools/lightbake/Baker.h"
#include "tools/lightbake/SceneGather.h"
#include "tools/modelimport/LightmapCharts.h"

using namespace eng;
using lightbake::BakeLight;
using lightbake::BakeMesh;
using lightbake::BakeScene;
using lightbake::BakeSettings;

namespace {

// A w × d rectangle at height y facing up (or down), split into cells, with its own uv laid
// over [0.05, 0.95]² of the atlas when `lightmapped`.
BakeMesh Plane(float w, float d, float y, bool up, bool lightmapped, Vec3 centre = Vec3(0)) {
    // The 4 × 4 cells give 25 vertices and 32 triangles. Without lightmapped the uv list stays
    // empty, and the plane serves as an occluder with no place in the atlas.
    BakeMesh m;
    const int n = 4;
    for (int j = 0; j <= n; j++)
        for (int i = 0; i <= n; i++) {
            float u = static_cast<float>(i) / n, v = static_cast<float>(j) / n;
            m.position.push_back(centre + Vec3((u - 0.5f) * w, y, (v - 0.5f) * d));
            m.normal.push_back(Vec3(0, up ? 1 : -1, 0));
            if (lightmapped) m.uv.push_back(Vec2(0.05f + 0.9f * u, 0.05f + 0.9f * v));
        }
    for (int j = 0; j < n; j++)
        for (int i = 0; i < n; i++) {
            // The corners of a cell: b lies one step along x from a, c one step along z, e both.
            // The first cell has a = 0, b = 1, c = 5, e = 6. The winding faces +y whatever up
            // says; up turns the stored normals alone.
            uint32_t a = j * (n + 1) + i, b = a + 1, c = a + n + 1, e = c + 1;
            for (uint32_t k : {a, c, b, b, c, e}) m.indices.push_back(k);
            // One entry per triangle, so two per cell; index 0 is the single material MakeScene
            // adds.
            m.materialOfTriangle.push_back(0);
            m.materialOfTriangle.push_back(0);
        }
    return m;
}

// Where a point of the lit plane (x, z) lands in its atlas.
Vec2 PlaneUv(float x, float z, float w, float d) {
    // Must stay the same mapping as the uv written by Plane, and holds for a plane centred on the
    // origin. On a 4 m plane x = 1.6 gives 0.05 + 0.9 × 0.9 = 0.86.
    return Vec2(0.05f + 0.9f * (x / w + 0.5f), 0.05f + 0.9f * (z / d + 0.5f));
}

// With no bounces a lookup returns first-hand light, which the tests can compare with a closed
// formula.
BakeSettings DirectOnly(int size = 256) {
    BakeSettings s;
    s.width = s.height = size;
    s.bounces = 0;
    s.probeRays = 16;
    s.probeSpacing = 2;
    s.threads = 2;
    return s;
}

BakeScene MakeScene(std::vector<BakeMesh> meshes, std::vector<BakeLight> lights) {
    // The scene gets one material, so meshes passed in must use material index 0 for all their
    // triangles.
    BakeScene s;
    s.meshes = std::move(meshes);
    s.materials.push_back({Vec3(0.5f), Vec3(0)});
    s.lights = std::move(lights);
    return s;
}

}  // namespace

TEST(LightBake, PointLightOverAPlaneFallsAsCosineOverDistanceSquared) {
    BakeLight l;
    l.position = Vec3(0, 1.0f, 0);
    l.range = 1000;  // the far window plays no part over a few metres
    // A lamp without extent makes the inverse-square law exact, with no averaging over its
    // surface.
    l.size = 0;
    BakeScene scene = MakeScene({Plane(4, 4, 0, true, true)}, {l});
    auto r = lightbake::Bake(scene, DirectOnly());
    const float k = 2.0f * 2.0f;  // a long-range light's intensity is its irradiance at 2 m
    for (float x : {0.0f, 0.4f, 0.8f, 1.2f, 1.6f}) {
        float dist2 = x * x + 1.0f, cosTheta = 1.0f / std::sqrt(dist2);
        float expected = k * cosTheta / dist2;
        float got = lightbake::Lookup(r, PlaneUv(x, 0.3f, 4, 4)).x;
        // The lookup is taken at z = 0.3, so 0.09 joins the squared distance. With the lamp 1 m up
        // the cosine is 1 over the distance: at x = 0 the expected value is 4 / 1.09^1.5, about
        // 3.5.
        float dist2z = x * x + 0.09f + 1.0f;
        expected = k * (1.0f / std::sqrt(dist2z)) / dist2z;
        // Compares a ratio, so the 5 % tolerance is as strict far from the lamp as right under it.
        EXPECT_NEAR(got / expected, 1.0f, 0.05f) << "at x = " << x;
    }
}

TEST(LightBake, AnOccludersPenumbraWidensWithTheLightsSize) {
    // A 1 m square board 0.5 m over the floor, a lamp 2 m up: the edge of the shadow along x.
    auto penumbra = [](float size) {
        BakeLight l;
        l.position = Vec3(0, 2.0f, 0);
        l.range = 1000;
        l.size = size;
        // At 512 texels the 6 m floor gets 6 / (0.9 × 512), about 1.3 cm per texel, fine enough to
        // tell the two penumbras apart.
        BakeSettings s = DirectOnly(512);
        s.lightSamples = 64;
        BakeScene scene = MakeScene({Plane(6, 6, 0, true, true), Plane(1, 1, 0.5f, false, false)}, {l});
        auto r = lightbake::Bake(scene, s);
        // Irradiance relative to the unshadowed law, from under the board's middle outwards.
        float inner = -1, outer = -1;
        // A point lamp would throw the board's 0.5 m edge to 0.5 × 2 / 1.5 = 0.67 m on the floor,
        // so the walk starts in full shadow at 0.3 m and ends well in the light. Its 1 cm step is
        // also the resolution of the width.
        for (float x = 0.3f; x < 2.0f; x += 0.01f) {
            // Dividing by the unshadowed value cancels falloff and cosine, leaving the visible
            // share of the lamp, from 0 to 1.
            float lit = lightbake::Lookup(r, PlaneUv(x, 0, 6, 6)).x /
                        lightbake::DirectUnshadowed(l, Vec3(x, 0, 0), Vec3(0, 1, 0)).x;
            // Both marks keep the first crossing and ignore later ones; -1 means not crossed yet.
            if (inner < 0 && lit > 0.1f) inner = x;
            if (outer < 0 && lit > 0.9f) outer = x;
        }
        return outer - inner;
    };
    float small = penumbra(0.02f), large = penumbra(0.3f);
    // The 0.02 m lamp's whole penumbra is 2 × 0.02 × 0.5 / 1.5, about 1.3 cm; the limit leaves
    // room for texel size and step.
    EXPECT_LT(small, 0.08f);
    EXPECT_GT(large, small * 3);
    // A 0.3 m lamp: the whole penumbra is 2 × 0.3 × 0.5 / 1.5 = 0.2 m, its 10-90 % part less.
    EXPECT_GT(large, 0.1f);
    EXPECT_LT(large, 0.2f);
}

TEST(LightBake, TheInsideCornerOfABoxIsDarkerThanItsWallsMiddle) {
    // A closed 2 m box seen from inside, lit by the ambient term alone: occlusion only.
    MeshData part = MeshBuilder::Cube(Vec3(2));
    BakeMesh m;
    std::vector<Vec3> pos;
    // Normals are negated because the cube's own point outwards, while here the inner faces are to
    // be lit.
    for (auto& v : part.vertices)
        pos.push_back(v.position), m.position.push_back(v.position), m.normal.push_back(-v.normal);
    m.indices = part.indices;
    m.materialOfTriangle.assign(m.indices.size() / 3, 0);
    // The box has no transform, so its model positions also stand for its world positions.
    auto charts = lightmap::ChartsOf(pos, pos, m.indices);
    ASSERT_TRUE(charts.ok);
    std::vector<lightmap::MeshCharts*> all{&charts};
    ASSERT_GT(lightmap::Pack(all, {.width = 256, .height = 256}), 0);
    // Copied after Pack, since the uvs are needed as they lie in the packed atlas.
    m.uv = charts.uv;
    BakeSettings s = DirectOnly();
    // A uniform ambient term with no lamps: where no wall shuts it out the light is equal, so
    // differences come from occlusion.
    s.ambient = Vec3(1);
    auto r = lightbake::Bake(MakeScene({m}, {}), s);
    // The floor (y = -1): its middle, and a point 5 cm from two walls.
    auto floorAt = [&](Vec3 p) {
        for (size_t t = 0; t < m.indices.size(); t += 3) {
            Vec3 a = m.position[m.indices[t]], b = m.position[m.indices[t + 1]], c = m.position[m.indices[t + 2]];
            // Skips triangles unless all three corners lie on the floor, so a wall touching y = -1
            // with one edge is not taken.
            if (std::abs(a.y + 1) > 1e-4f || std::abs(b.y + 1) > 1e-4f || std::abs(c.y + 1) > 1e-4f) continue;
            // Barycentric in xz.
            Vec2 p2(p.x, p.z), a2(a.x, a.z), b2(b.x, b.z), c2(c.x, c.z);
            Vec2 v0 = b2 - a2, v1 = c2 - a2, v2 = p2 - a2;
            // Twice the signed area of the triangle. Its sign cancels in the divisions below, so
            // either winding works.
            float den = v0.x * v1.y - v1.x * v0.y;
            float v = (v2.x * v1.y - v1.x * v2.y) / den, w = (v0.x * v2.y - v2.x * v0.y) / den, u = 1 - v - w;
            // Points on an edge pass, so a point on the line between two triangles is found in the
            // first of them.
            if (u < 0 || v < 0 || w < 0) continue;
            Vec2 uv = m.uv[m.indices[t]] * u + m.uv[m.indices[t + 1]] * v + m.uv[m.indices[t + 2]] * w;
            return lightbake::Lookup(r, uv).x;
        }
        return -1.0f;
    };
    // The walls stand at x = 1 and z = 1, so the corner point is 8 cm from both.
    float middle = floorAt(Vec3(0, -1, 0)), corner = floorAt(Vec3(0.92f, -1, 0.92f));
    ASSERT_GT(middle, 0);
    ASSERT_GE(corner, 0);
    EXPECT_LT(corner, middle * 0.8f);
}

namespace {

// Whether two triangles' interiors overlap (separating axes, shrunk a little so a shared edge
// does not count).
bool Overlap(std::array<Vec2, 3> a, std::array<Vec2, 3> b) {
    // Pulls the corners 2 % towards the centroid, so neighbours along an edge separate cleanly in
    // spite of rounding.
    auto shrink = [](std::array<Vec2, 3>& t) {
        Vec2 c = (t[0] + t[1] + t[2]) / 3.0f;
        for (Vec2& p : t) p = c + (p - c) * 0.98f;
    };
    shrink(a), shrink(b);
    for (auto* t : {&a, &b})
        for (int i = 0; i < 3; i++) {
            // The axis is the normal of an edge; three edges of both triangles give six axes,
            // enough for convex shapes in the plane. Its length does not matter, as both
            // projections scale alike.
            Vec2 e = (*t)[(i + 1) % 3] - (*t)[i], n(-e.y, e.x);
            float amin = 1e30f, amax = -1e30f, bmin = 1e30f, bmax = -1e30f;
            for (Vec2 p : a) amin = std::min(amin, glm::dot(p, n)), amax = std::max(amax, glm::dot(p, n));
            for (Vec2 p : b) bmin = std::min(bmin, glm::dot(p, n)), bmax = std::max(bmax, glm::dot(p, n));
            // One axis with a gap proves the triangles apart; intervals that merely touch count as
            // apart too.
            if (amax <= bmin || bmax <= amin) return false;
        }
    return true;
}

}  // namespace

TEST(LightmapCharts, UvsDoNotOverlapStayInTheirChartAndKeepOneDensity) {
    // A smooth sphere (split at import), a stretched cube (a wall) and a cylinder, placed apart.
    struct Placed {
        std::string model;
        Mat4 world;
    };
    std::vector<Placed> placed = {
        {"Builtin/Sphere", glm::translate(Mat4(1), Vec3(0, 1, 0))},
        {"Builtin/Cube", glm::scale(Mat4(1), Vec3(5, 3, 0.1f))},
        {"Builtin/Cylinder", glm::rotate(glm::translate(Mat4(1), Vec3(2, 0, 1)), 0.4f, Vec3(0, 1, 0))}};
    std::vector<std::vector<Vec3>> models, worlds;
    std::vector<std::vector<uint32_t>> indices;
    std::vector<lightmap::MeshCharts> charts;
    for (auto& p : placed) {
        auto model = Resources::Load<Model>(p.model);
        ASSERT_TRUE(model) << p.model;
        // A copy, because SplitCharts changes the part and the loaded model is shared through the
        // resource cache.
        ModelPart part = model->parts[0];
        lightmap::SplitCharts(part);
        std::vector<Vec3> m, w;
        // Keeps model and world positions side by side: the world ones carry the scale, so chart
        // sizes follow metres in the scene, such as the wall's 5 × 3 m.
        for (auto& v : part.vertices) m.push_back(v.position), w.push_back(Vec3(p.world * Vec4(v.position, 1)));
        charts.push_back(lightmap::ChartsOf(m, w, part.indices));
        ASSERT_TRUE(charts.back().ok) << p.model << " is not chartable after the import's split";
        models.push_back(m), worlds.push_back(w), indices.push_back(part.indices);
    }
    // The pointers are taken once charts is complete; a later push_back could move the elements
    // and leave them dangling.
    std::vector<lightmap::MeshCharts*> all;
    for (auto& c : charts) all.push_back(&c);
    const lightmap::PackOptions options{.width = 512, .height = 512, .padding = 2};
    // Density is in texels per metre, so an area in square metres times its square gives texels;
    // zero or less means the charts did not fit.
    float density = lightmap::Pack(all, options);
    ASSERT_GT(density, 0);

    struct Rect {
        int x, y, w, h;
    };
    std::vector<Rect> rects;
    for (size_t m = 0; m < charts.size(); m++)
        for (auto& c : charts[m].charts) {
            rects.push_back({c.x, c.y, c.w, c.h});
            for (uint32_t t : c.triangles)
                for (int k = 0; k < 3; k++) {
                    // Chart triangles are triangle numbers, so t * 3 + k finds the corner in the
                    // index list; the uv is then scaled to texels to compare with the chart's
                    // rectangle.
                    Vec2 texel = charts[m].uv[indices[m][t * 3 + k]] * Vec2(options.width, options.height);
                    // Inside the chart, clear of its padding.
                    EXPECT_GE(texel.x, c.x + options.padding - 1e-3f);
                    EXPECT_GE(texel.y, c.y + options.padding - 1e-3f);
                    EXPECT_LE(texel.x, c.x + c.w - options.padding + 1e-3f);
                    EXPECT_LE(texel.y, c.y + c.h - options.padding + 1e-3f);
                }
            // No two triangles of a chart cover the same texels.
            for (size_t i = 0; i < c.triangles.size(); i++)
                for (size_t j = i + 1; j < c.triangles.size(); j++) {
                    auto tri = [&](uint32_t t) {
                        std::array<Vec2, 3> out;
                        for (int k = 0; k < 3; k++)
                            out[k] = charts[m].uv[indices[m][t * 3 + k]] * Vec2(options.width, options.height);
                        return out;
                    };
                    ASSERT_FALSE(Overlap(tri(c.triangles[i]), tri(c.triangles[j]))) << placed[m].model;
                }
            // Even density: every triangle's texels in proportion to its area in metres.
            for (uint32_t t : c.triangles) {
                Vec3 a = worlds[m][indices[m][t * 3]], b = worlds[m][indices[m][t * 3 + 1]],
                     d = worlds[m][indices[m][t * 3 + 2]];
                float area = glm::length(glm::cross(b - a, d - a)) * 0.5f;
                // Triangles under 1 cm² are left out, as rounding would dominate their ratio.
                if (area < 1e-4f) continue;
                // Both axes are scaled by the width, which is right as long as the atlas is
                // square, as it is here.
                Vec2 ua = charts[m].uv[indices[m][t * 3]] * float(options.width),
                     ub = charts[m].uv[indices[m][t * 3 + 1]] * float(options.width),
                     ud = charts[m].uv[indices[m][t * 3 + 2]] * float(options.width);
                float texels = std::abs((ub - ua).x * (ud - ua).y - (ud - ua).x * (ub - ua).y) * 0.5f;
                // Flattening along the chart's mean normal shrinks a face turned from it (at most
                // by the cosine of the import's 55° cone).
                EXPECT_LE(texels / (area * density * density), 1.01f);
                // A projected face can shrink but not grow: at 55° the cosine is about 0.574, so
                // 0.55 leaves a little slack below it and 1.01 above 1.
                EXPECT_GE(texels / (area * density * density), 0.55f) << placed[m].model;
            }
        }
    // Rectangles of all three meshes are compared, since they share one atlas. They may touch: the
    // 2 texels of padding inside both still keep their uvs 4 texels apart.
    for (size_t i = 0; i < rects.size(); i++)
        for (size_t j = i + 1; j < rects.size(); j++) {
            const Rect &a = rects[i], &b = rects[j];
            bool apart = a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
            ASSERT_TRUE(apart) << "charts " << i << " and " << j << " overlap";
        }
}

TEST(LightmapCharts, AVertexSharedAcrossFaceGroupsIsSplitAtImport) {
    auto sphere = Resources::Load<Model>("Builtin/Sphere");
    ASSERT_TRUE(sphere);
    ModelPart part = sphere->parts[0];
    std::vector<Vec3> pos;
    for (auto& v : part.vertices) pos.push_back(v.position);
    EXPECT_FALSE(lightmap::ChartsOf(pos, pos, part.indices).ok);  // one vertex cannot take two uvs
    size_t before = part.vertices.size();
    EXPECT_GT(lightmap::SplitCharts(part), 0u);
    EXPECT_GT(part.vertices.size(), before);
    // The positions must be gathered again, because the split added vertices and the part's
    // indices now refer to the longer list.
    pos.clear();
    for (auto& v : part.vertices) pos.push_back(v.position);
    EXPECT_TRUE(lightmap::ChartsOf(pos, pos, part.indices).ok);
}

TEST(LightBake, AChangedLightBakesAgainAndAnUnchangedSceneDoesNot) {
    eng::Harness harness;
    GameObject* floor = GameObject::Create("Floor");
    floor->transform()->SetLocalScale(Vec3(4, 0.1f, 4));
    floor->AddComponent<MeshRenderer>()->model = Resources::Load<Model>("Builtin/Cube");
    GameObject* lamp = GameObject::Create("Lamp");
    lamp->transform()->SetPosition(Vec3(0, 2, 0));
    Light* light = lamp->AddComponent<Light>();
    harness.Frames(1);
    // The hash stands for what the bake depends on; gathering twice must give the same value, or
    // unchanged scenes would seem stale.
    const uint64_t first = lightbake::GatherLoadedScene().hash;
    EXPECT_EQ(lightbake::GatherLoadedScene().hash, first);
    GameObject::Create("Marker");  // nothing the light meets
    EXPECT_EQ(lightbake::GatherLoadedScene().hash, first);

    namespace fs = std::filesystem;
    // The process id keeps test programs running at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("roomlock-bake-" + std::to_string(::getpid()));
    lightbake::GatheredScene g = lightbake::GatherLoadedScene();
    lightbake::BakeOutput out;
    std::string error;
    // A tiny atlas will do, because this test looks at the hash and the files, not at the light.
    ASSERT_TRUE(lightbake::BakeGathered(g, {}, {.width = 64, .height = 64}, 2, out, error)) << error;
    ASSERT_TRUE(lightbake::WriteBake(dir.string(), "t", out, error)) << error;
    EXPECT_TRUE(lightbake::UpToDate(dir.string(), "t", first)) << "an unchanged scene is not baked again";

    // A pair of edits, where undo must restore the exact starting state. The lamp's intensity,
    // colour and size were never set above, so the values undo writes have to equal the defaults
    // of Light; change a default and the undone case fails.
    struct Change {
        const char* what;
        std::function<void()> make, undo;
    };
    std::vector<Change> changes = {
        {"intensity", [&] { light->intensity = 2; }, [&] { light->intensity = 1; }},
        {"colour", [&] { light->color = Color(1, 0.5f, 0.2f, 1); }, [&] { light->color = Color(1, 1, 1, 1); }},
        {"size", [&] { light->size = 0.3f; }, [&] { light->size = 0.08f; }},
        {"position", [&] { lamp->transform()->SetPosition(Vec3(0.5f, 2, 0)); },
         [&] { lamp->transform()->SetPosition(Vec3(0, 2, 0)); }},
        {"a mesh moved", [&] { floor->transform()->SetPosition(Vec3(0, -0.2f, 0)); },
         [&] { floor->transform()->SetPosition(Vec3(0)); }},
    };
    // One bake serves all cases: nothing is written in the loop, so after undo the scene must hash
    // to the value already stored in the file.
    for (auto& c : changes) {
        c.make();
        EXPECT_FALSE(lightbake::UpToDate(dir.string(), "t", lightbake::GatherLoadedScene().hash))
            << c.what << " bakes again";
        c.undo();
        EXPECT_TRUE(lightbake::UpToDate(dir.string(), "t", lightbake::GatherLoadedScene().hash)) << c.what << " undone";
    }
    // Comes last because it spoils the set. The hash still matches here, so the absent atlas alone
    // has to make the bake stale.
    fs::remove(dir / "t.png");
    EXPECT_FALSE(lightbake::UpToDate(dir.string(), "t", first)) << "a set without its atlas bakes again";
    fs::remove_all(dir);
}

TEST(Lightmap, ASetSurvivesItsFileAndADamagedOneIsRefused) {
    LightmapSet set;
    set.sourceHash = 42;
    set.width = set.height = 16;
    set.entries.push_back({"Room/Wall", "", 3, Mat4(1), {Vec2(0.1f), Vec2(0.5f), Vec2(0.9f)}});
    set.lights.push_back({"Room/Lamp", Vec3(0, 2, 0), Vec3(1)});
    set.probes.nx = set.probes.ny = set.probes.nz = 1;
    // The grid holds a single probe, 1 × 1 × 1, with four coefficient vectors.
    set.probes.sh.assign(4, Vec3(0.25f));
    set.grade.exposure = 1.3f;
    std::string bytes = set.Serialize(), error;
    auto back = LightmapSet::Parse(bytes, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->entries[0].path, "Room/Wall");
    // The uv may come back slightly rounded, within 1e-4, while the path must match exactly.
    EXPECT_NEAR(back->entries[0].uv[2].x, 0.9f, 1e-4f);
    EXPECT_FLOAT_EQ(back->grade.exposure, 1.3f);
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string versionTwo = bytes;
    // Changes the one byte at index 8 and leaves the rest whole, so a refusal can come from
    // nothing else. The new value must differ from what Serialize writes there.
    versionTwo[8] = 3;
    // The second case shows that Parse must account for the whole input: a valid set followed by
    // one spare byte is refused too.
    for (const Case& c : std::vector<Case>{{"cut short", bytes.substr(0, bytes.size() / 2)},
                                           {"one byte more", bytes + "x"},
                                           {"not a set", "PNG......"},
                                           {"another version", versionTwo},
                                           {"empty", ""}}) {
        // Cleared so that a message left by the case before cannot satisfy the check below.
        error.clear();
        EXPECT_FALSE(LightmapSet::Parse(c.bytes, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(Lightmap, RgbmKeepsIrradianceWithinAFewPercent) {
    for (Vec3 c : {Vec3(0.02f, 0.03f, 0.05f), Vec3(0.5f, 0.4f, 0.3f), Vec3(1.2f, 0.9f, 0.1f), Vec3(6, 5, 4)}) {
        uint8_t px[4];
        EncodeRgbm(c, px);
        Vec3 back = DecodeRgbm(px);
        // The channels share one multiplier, so the error follows the brightest of them, not the
        // channel's own value. For (1.2, 0.9, 0.1) all three may be off by 1.2 × 0.02 + 0.002 =
        // 0.026.
        float peak = std::max({c.r, c.g, c.b});
        for (int k = 0; k < 3; k++) EXPECT_NEAR(back[k], c[k], peak * 0.02f + 0.002f) << k;
    }
}

namespace {

// Averages red, green and blue on the 0 to 255 scale; alpha is stepped over, as it would lift the
// mean of a black picture.
float MeanLevel(const rendertest::Picture& p) {
    double sum = 0;
    for (size_t i = 0; i < p.rgba.size(); i += 4) sum += (p.rgba[i] + p.rgba[i + 1] + p.rgba[i + 2]) / 3.0;
    return static_cast<float>(sum / static_cast<double>(p.rgba.size() / 4));
}

// Averages over all four channels, alpha included: where alpha agrees, a difference of 4 levels in
// the three colours gives 3.
float MeanDifference(const rendertest::Picture& a, const rendertest::Picture& b) {
    double sum = 0;
    for (size_t i = 0; i < a.rgba.size() && i < b.rgba.size(); i++) sum += std::abs(a.rgba[i] - b.rgba[i]);
    return static_cast<float>(sum / static_cast<double>(a.rgba.size()));
}

// Counts log lines, not occurrences: a line holding the text twice adds one.
int Said(const rendertest::LogCapture& log, const std::string& text) {
    int n = 0;
    for (auto* list : {&log.errors, &log.warnings})
        for (auto& line : *list) n += line.find(text) != std::string::npos;
    return n;
}

}  // namespace

// The fixture room baked for real, then its set cut short: the room is drawn lit in real time
// again, exactly as before it had a bake, and the player's log says why once.
using rendertest::GlTest;

TEST_F(GlTest, ARoomWhoseBakeIsMissingOrDamagedIsLitInRealTimeWithOneMessage) {
    namespace fs = std::filesystem;
    fs::path root = fs::temp_directory_path() / ("roomlock-lightmaps-" + std::to_string(::getpid()));
    // Removes what an earlier run with the same process id may have left, so that the first load
    // really finds no bake.
    fs::remove_all(root);
    fs::create_directories(root / "Lightmaps");
    auto roots = Resources::Roots();
    // Placed first so that the bake written below is found ahead of the normal roots; the next
    // test's SetUp puts the fixture roots back.
    roots.insert(roots.begin(), root.string());
    Resources::SetRoots(roots);

    // The pictures outlive the blocks below, while the log capture in a block ends with it: counts
    // start from zero and the sink is released before the next capture takes it.
    rendertest::Picture realTime, baked, damaged;
    {
        rendertest::LogCapture log;
        ASSERT_TRUE(SceneManager::LoadScene("room"));
        realTime = Render();
        EXPECT_EQ(Said(log, "has no baked light"), 1);
    }
    {
        // Gathers the room still loaded from the block above, so this must run before another
        // scene replaces it.
        lightbake::GatheredScene g = lightbake::GatherLoadedScene();
        lightbake::BakeOutput out;
        std::string error;
        ASSERT_TRUE(lightbake::BakeGathered(g, {}, {.width = 256, .height = 256}, 2, out, error)) << error;
        ASSERT_TRUE(lightbake::WriteBake((root / "Lightmaps").string(), "room", out, error)) << error;
        // Starts after the bake, so that nothing the baker logs is counted.
        rendertest::LogCapture log;
        // Drawing another scene in between makes the renderer let go of the room, so that it looks
        // for the bake again on return.
        ASSERT_TRUE(SceneManager::LoadScene("basic"));
        Render();  // the renderer follows the scene drawn
        ASSERT_TRUE(SceneManager::LoadScene("room"));
        baked = Render();
        // Searches for the room by name, because the other scene may log that it has no bake of
        // its own.
        EXPECT_EQ(Said(log, "scene 'room'"), 0) << "a whole bake is used without a word";
    }
    EXPECT_GT(MeanLevel(baked), 15) << "the baked room is not black";
    EXPECT_GT(MeanDifference(baked, realTime), 1.0f) << "the bake is what lights the room";
    {
        std::ifstream in(root / "Lightmaps" / "room.lmap", std::ios::binary);
        // The extra brackets around the first iterator keep this from being read as a function
        // declaration.
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The stream is a temporary that closes at the end of the statement, so the shortened file
        // is on disk before the room loads again.
        std::ofstream(root / "Lightmaps" / "room.lmap", std::ios::binary | std::ios::trunc)
            << bytes.substr(0, bytes.size() / 3);
        rendertest::LogCapture log;
        ASSERT_TRUE(SceneManager::LoadScene("basic"));
        Render();  // the renderer follows the scene drawn
        ASSERT_TRUE(SceneManager::LoadScene("room"));
        damaged = Render();
        // Drawn a second time so that a message repeated from frame to frame would push the counts
        // below above 1.
        Render();
        EXPECT_EQ(Said(log, "scene 'room' is lit in real time"), 1);
        EXPECT_EQ(Said(log, "damaged"), 1);
    }
    // Stricter than the difference of more than 1 asked of the baked picture, so a room still lit
    // by its bake could not pass.
    EXPECT_LT(MeanDifference(damaged, realTime), 0.5f) << "lit in real time, as without a bake";
    fs::remove_all(root);
}
