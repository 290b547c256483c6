// Mesh building, built-in shapes and the model file, all on the CPU.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/asset/Resources.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/Model.h"
#include "tests/render/RenderTestSupport.h"

using namespace eng;
using rendertest::LogCapture;

namespace {

// Every triangle of a closed convex shape faces away from its centre (our winding:
// cross(b - a, c - a) is the outside), and each vertex normal agrees with its faces.
void ExpectOutwardConvex(const MeshData& m, Vec3 centre, const char* what) {
    // An empty mesh would pass the loops below without a single check, so it fails here. The
    // ASSERT macros leave just this helper, and the calling test goes on with its next statement.
    ASSERT_GT(m.TriangleCount(), 0u) << what;
    for (size_t t = 0; t < m.indices.size(); t += 3) {
        Vec3 a = m.vertices[m.indices[t]].position, b = m.vertices[m.indices[t + 1]].position,
             c = m.vertices[m.indices[t + 2]].position;
        // The cross product is left unnormalised because just its sign matters. A triangle with no
        // area gives a zero vector, and the strict comparison below then fails, so slivers are
        // caught as well.
        Vec3 n = glm::cross(b - a, c - a);
        // The triangle's middle minus the centre points outwards for a convex shape, provided the
        // centre lies strictly inside it. A concave mesh can fail this with correct winding, which
        // is why the L shape further down has its own check.
        ASSERT_GT(glm::dot(n, (a + b + c) / 3.0f - centre), 0) << what << ": triangle " << t / 3 << " faces inwards";
        for (int k = 0; k < 3; k++)
            ASSERT_GT(glm::dot(m.vertices[m.indices[t + k]].normal, n), 0) << what << ": a normal disagrees with its face";
    }
    // Lighting needs unit normals. The sign checks above would accept a normal of any length.
    for (auto& v : m.vertices) ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-3f) << what;
}

}  // namespace

TEST(MeshBuilder, PrimitivesFaceOutwardWithTheUsualSizes) {
    struct Case {
        const char* name;
        MeshData mesh;
        Vec3 size;
    } cases[] = {
        {"cube", MeshBuilder::Cube(), {1, 1, 1}},
        {"box", MeshBuilder::Cube({2, 0.5f, 3}), {2, 0.5f, 3}},
        {"cylinder", MeshBuilder::Cylinder(), {1, 2, 1}},
        {"sphere", MeshBuilder::Sphere(), {1, 1, 1}},
        {"cone", MeshBuilder::Cone(), {1, 1, 1}},
    };
    for (auto& c : cases) {
        ExpectOutwardConvex(c.mesh, Vec3(0), c.name);
        Vec3 lo, hi;
        MeshBuilder::Bounds(c.mesh, lo, hi);
        for (int k = 0; k < 3; k++) {
            // Round shapes are built from flat segments and may fall slightly short of the ideal
            // diameter, hence the tolerance.
            EXPECT_NEAR(hi[k] - lo[k], c.size[k], 0.02f) << c.name << " axis " << k;
            // The sum of the two ends is twice the centre, so 0.02 here allows the centre to be
            // off by 0.01.
            EXPECT_NEAR(hi[k] + lo[k], 0, 0.02f) << c.name << " is not centred on axis " << k;
        }
    }
}

TEST(MeshBuilder, PlaneFacesUpAndQuadFacesTheCameraBehindIt) {
    // Four divisions on each side make 4 × 4 cells of two triangles, which gives the 32 expected
    // below.
    MeshData plane = MeshBuilder::Plane(Vec2(10), 4);
    EXPECT_EQ(plane.TriangleCount(), 32u);
    MeshData quad = MeshBuilder::Quad();
    EXPECT_EQ(quad.TriangleCount(), 2u);
    for (auto [mesh, facing] : {std::pair{&plane, Vec3(0, 1, 0)}, std::pair{&quad, Vec3(0, 0, -1)}})
        for (size_t t = 0; t < mesh->indices.size(); t += 3) {
            auto& v = mesh->vertices;
            Vec3 n = glm::cross(v[mesh->indices[t + 1]].position - v[mesh->indices[t]].position,
                                v[mesh->indices[t + 2]].position - v[mesh->indices[t]].position);
            // The length of the cross product depends on the triangle's size, so it is normalised
            // before it is compared. Above 0.99 means within about 8° of the wanted direction.
            EXPECT_GT(glm::dot(glm::normalize(n), facing), 0.99f);
        }
    // The quad's uv runs with x and y: v = 0 at the bottom.
    for (auto& v : quad.vertices) {
        // Positions run from -0.5 to 0.5, so adding a half gives the range 0 to 1.
        EXPECT_FLOAT_EQ(v.uv.x, v.position.x + 0.5f);
        EXPECT_FLOAT_EQ(v.uv.y, v.position.y + 0.5f);
    }
}

TEST(MeshBuilder, LatheKeepsCurvesSmoothAndSplitsAtCreases) {
    // A can: flat bottom, straight side, flat top. The rims are 90° creases.
    std::vector<Vec2> can = {{0, 0}, {0.5f, 0}, {0.5f, 1}, {0, 1}};
    MeshData m = MeshBuilder::Lathe(can, 24, 40);
    ExpectOutwardConvex(m, Vec3(0, 0.5f, 0), "can");
    int up = 0, down = 0, side = 0;
    for (auto& v : m.vertices) {
        // Each vertex normal must be straight up, straight down or level. Had a rim blended its
        // two faces, y would be near 0.7 and end in the failure branch.
        if (v.normal.y > 0.99f) up++;
        else if (v.normal.y < -0.99f) down++;
        else if (std::fabs(v.normal.y) < 0.01f) side++;
        else ADD_FAILURE() << "a rim normal was averaged across the crease: " << v.normal.y;
    }
    EXPECT_GT(up, 0);
    EXPECT_GT(down, 0);
    EXPECT_GT(side, 0);
    // A gentle curve stays smooth: the seam and the rows share normals.
    std::vector<Vec2> vase;
    // Nine profile points, each turning by less than 10° from the last, far gentler than the can's
    // right angles under the same third argument.
    for (int i = 0; i <= 8; i++) vase.push_back({0.3f + 0.1f * std::sin(float(i) * 0.4f), float(i) * 0.1f});
    MeshData smooth = MeshBuilder::Lathe(vase, 16, 40);
    // Sixteen segments need 17 columns, because the seam column is stored twice, and there are 9
    // rows: 153 vertices. A split at any row would raise the count.
    EXPECT_EQ(smooth.vertices.size(), 17u * 9u) << "no splits expected on a smooth profile";
    // One point spans no surface, so the result is an empty mesh.
    EXPECT_TRUE(MeshBuilder::Lathe({{1, 0}}, 8).vertices.empty());
}

TEST(MeshBuilder, ExtrudeTriangulatesConvexAndConcaveOutlines) {
    LogCapture log;
    std::vector<Vec2> square = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    MeshData box = MeshBuilder::Extrude(square, 0.5f);
    // Two caps of two triangles and four walls of two make 12.
    EXPECT_EQ(box.TriangleCount(), 12u);
    // The centre is at z = 0, so this also shows that the extrusion has a cap on either side of
    // that plane.
    ExpectOutwardConvex(box, Vec3(0.5f, 0.5f, 0), "extruded square");
    // An L, given clockwise: still closed, caps cover exactly its area.
    std::vector<Vec2> ell = {{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}};
    MeshData l = MeshBuilder::Extrude(ell, 1);
    // Six corners give caps of 6 - 2 = 4 triangles each, and six walls of two, 20 in total.
    EXPECT_EQ(l.TriangleCount(), 2u * 4u + 6u * 2u);
    float capArea = 0;
    for (size_t t = 0; t < l.indices.size(); t += 3) {
        auto& a = l.vertices[l.indices[t]];
        // Walls are skipped by their normal. Looking at one vertex is enough as long as caps and
        // walls do not share vertices.
        if (std::fabs(a.normal.z) < 0.99f) continue;
        Vec3 n = glm::cross(l.vertices[l.indices[t + 1]].position - a.position, l.vertices[l.indices[t + 2]].position - a.position);
        EXPECT_GT(glm::dot(n, a.normal), 0) << "a cap triangle faces the wrong way";
        // Half the length of the cross product is the triangle's area. The L is a 2 × 2 square
        // less a 1 × 1 corner, so 3 per cap and 6 for both. Overlapping or missing triangles would
        // change the sum.
        capArea += glm::length(n) * 0.5f;
    }
    EXPECT_NEAR(capArea, 2 * 3.0f, 1e-4f);
    // This has to come before the degenerate outlines, which add errors to the same log.
    EXPECT_TRUE(log.errors.empty());
    // Degenerate outlines give nothing and say why.
    EXPECT_TRUE(MeshBuilder::Extrude({{0, 0}, {1, 1}}, 1).vertices.empty());
    // Three points on one line enclose no area, although there are enough of them for a triangle.
    EXPECT_TRUE(MeshBuilder::Extrude({{0, 0}, {1, 1}, {2, 2}}, 1).vertices.empty());
    EXPECT_EQ(log.errors.size(), 2u);
}

TEST(MeshBuilder, MirroringTransformKeepsFacesOutside) {
    MeshData m = MeshBuilder::Cube();
    // A negative scale on one axis turns the triangles inside out, so Transform has to reverse
    // their order. The factor 2 also stretches the cube, and the normals must still come out with
    // length 1.
    MeshBuilder::Transform(m, glm::scale(Mat4(1), Vec3(-2, 1, 1)));
    ExpectOutwardConvex(m, Vec3(0), "mirrored cube");
}

TEST(Model, BuiltinShapesLoadByPathWithoutGl) {
    Resources::ClearCache();
    for (const char* name : {"Cube", "Plane", "Quad", "Cylinder", "Sphere", "Cone"}) {
        auto m = Resources::Load<Model>(std::string("Builtin/") + name);
        ASSERT_TRUE(m) << name;
        ASSERT_EQ(m->parts.size(), 1u);
        EXPECT_EQ(m->parts[0].name, name);
        ASSERT_EQ(m->materials.size(), 1u);
        ASSERT_EQ(m->parts[0].submeshes.size(), 1u);
        // The single submesh must span the whole index list, or part of the shape would not be
        // drawn.
        EXPECT_EQ(m->parts[0].submeshes[0].indexCount, m->parts[0].indices.size());
        EXPECT_NE(m->FindPart(name), nullptr);
        EXPECT_EQ(m->FindPart("nothing"), nullptr);
    }
    // Six faces of two triangles with three indices each.
    EXPECT_EQ(Resources::Load<Model>("Builtin/Cube")->parts[0].indices.size(), 36u);
    LogCapture log;
    EXPECT_EQ(Resources::Load<Model>("Builtin/Teapot"), nullptr);
    EXPECT_TRUE(log.Contains("Builtin/Teapot"));
}

TEST(Model, SavesAndLoadsEveryField) {
    Model m;
    ModelMaterial wood;
    wood.name = "Wood";
    wood.baseColor = {0.5f, 0.4f, 0.3f, 1};
    wood.texture = "Textures/wood";
    wood.emissive = {0.1f, 0, 0, 1};
    wood.roughness = 0.3f;
    wood.metallic = 0.2f;
    wood.doubleSided = true;
    ModelMaterial glass;
    glass.name = "Glass";
    glass.transparent = true;
    m.materials = {wood, glass};
    MeshData box = MeshBuilder::Cube();
    ModelPart lid;
    lid.name = "Lid";
    lid.pivot = {0, 1, 0.5f};
    lid.vertices = box.vertices;
    lid.indices = box.indices;
    // Each entry is first index, index count and material. The cube's 36 indices are split in
    // half, so 0 to 17 use Wood and 18 to 35 use Glass.
    lid.submeshes = {{0, 18, 0}, {18, 18, 1}};
    // Both parts start as copies of the same geometry. The second then gets its own name and
    // pivot, so that FindPart can tell them apart.
    m.parts = {lid, lid};
    m.parts[1].name = "Body";
    m.parts[1].pivot = Vec3(0);
    m.ComputeBounds();
    // Bounds include the pivots: the lid reaches 0.5 + 1 = 1.5 in y and 0.5 + 0.5 = 1 in z, while
    // the body at the origin sets the minimum.
    EXPECT_EQ(m.boundsMax, Vec3(0.5f, 1.5f, 1.0f));
    EXPECT_EQ(m.boundsMin, Vec3(-0.5f, -0.5f, -0.5f));

    std::string file = std::filesystem::temp_directory_path() / "roomlock_model_roundtrip.rlmesh";
    ASSERT_TRUE(m.Save(file));
    auto back = Model::LoadFromFile(file);
    // Removed before the assertions, so a failed check leaves no file behind.
    std::remove(file.c_str());
    ASSERT_TRUE(back);
    ASSERT_EQ(back->materials.size(), 2u);
    const ModelMaterial& w = back->materials[0];
    EXPECT_EQ(w.name, "Wood");
    EXPECT_EQ(w.baseColor, wood.baseColor);
    EXPECT_EQ(w.texture, "Textures/wood");
    EXPECT_EQ(w.emissive, wood.emissive);
    EXPECT_FLOAT_EQ(w.roughness, 0.3f);
    EXPECT_FLOAT_EQ(w.metallic, 0.2f);
    EXPECT_TRUE(w.doubleSided);
    EXPECT_FALSE(w.transparent);
    EXPECT_TRUE(back->materials[1].transparent);
    ASSERT_EQ(back->parts.size(), 2u);
    const ModelPart* l = back->FindPart("Lid");
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->pivot, lid.pivot);
    EXPECT_EQ(l->indices, lid.indices);
    ASSERT_EQ(l->vertices.size(), lid.vertices.size());
    EXPECT_EQ(l->vertices[5].position, lid.vertices[5].position);
    EXPECT_EQ(l->vertices[5].normal, lid.vertices[5].normal);
    EXPECT_EQ(l->vertices[5].uv, lid.vertices[5].uv);
    ASSERT_EQ(l->submeshes.size(), 2u);
    EXPECT_EQ(l->submeshes[1].indexStart, 18u);
    EXPECT_EQ(l->submeshes[1].materialIndex, 1u);
    EXPECT_EQ(back->boundsMax, m.boundsMax);
}

TEST(Model, DamagedFilesAreRefusedWithAReason) {
    Model m = *MeshBuilder::ToModel(MeshBuilder::Cube(), "Box");
    std::string good = std::filesystem::temp_directory_path() / "roomlock_model_good.rlmesh";
    ASSERT_TRUE(m.Save(good));
    std::ifstream in(good, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    in.close();
    std::remove(good.c_str());

    // Byte offsets in a one-material, one-part file: after the material come the part's name,
    // pivot and bounds, then its vertex count.
    ASSERT_TRUE(m.materials[0].name.empty() && m.materials[0].texture.empty()) << "the offsets assume empty strings";
    // The sum is 62. It holds just for empty strings, since each character of a name or texture
    // path would push the later fields back.
    size_t materialEnd = 8 + 4 + 4 + 16 + 4 + 16 + 8 + 2;
    // The 4 + 3 is the length and the letters of "Box", and 36 bytes are the nine floats of pivot
    // and bounds. The vertex count therefore starts at 62 + 4 + 7 + 36 = 109.
    size_t vertexCountAt = materialEnd + 4 + (4 + 3) + 36;
    // Skips the vertex count, the vertices themselves and the index count.
    size_t firstIndexAt = vertexCountAt + 4 + m.parts[0].vertices.size() * sizeof(ModelVertex) + 4;
    auto patched = [&](size_t at, uint32_t v) {
        std::string b = bytes;
        // The offset need not be a multiple of four (109 is not), so the value is copied bytewise
        // rather than written through an integer pointer.
        std::memcpy(&b[at], &v, 4);
        return b;
    };
    struct Case {
        const char* what;
        std::string data;
        const char* reason;
    } cases[] = {
        {"empty", "", "bad magic"},
        {"wrong magic", "NOTAMESH" + bytes.substr(8), "bad magic"},
        {"cut short", bytes.substr(0, bytes.size() / 2), "ends too early"},
        {"huge vertex count", patched(vertexCountAt, 0x7fffffff), "ends too early"},
        {"index past the vertices", patched(firstIndexAt, 100000), "index points past"},
    };
    for (auto& c : cases) {
        std::string file = std::filesystem::temp_directory_path() / "roomlock_model_bad.rlmesh";
        // The temporary stream closes at the end of this statement, so the data is on disk before
        // the loader opens it.
        std::ofstream(file, std::ios::binary) << c.data;
        // A new capture for each case, so that the message of an earlier case cannot satisfy this
        // one.
        LogCapture log;
        EXPECT_EQ(Model::LoadFromFile(file), nullptr) << c.what;
        EXPECT_TRUE(log.Contains(c.reason)) << c.what;
        std::remove(file.c_str());
    }
}

TEST(Model, APartWithNoVerticesSavesAndLoadsAsEmpty) {
    Model m;
    m.materials = {ModelMaterial{}};
    ModelPart empty;
    empty.name = "Empty";
    m.parts = {empty};
    std::string file = std::filesystem::temp_directory_path() / "roomlock_model_empty_part.rlmesh";
    // Zero vertices and zero indices are valid content and must not be mistaken for a file that
    // was cut short.
    ASSERT_TRUE(m.Save(file));
    auto back = Model::LoadFromFile(file);
    std::remove(file.c_str());
    ASSERT_TRUE(back);
    ASSERT_EQ(back->parts.size(), 1u);
    EXPECT_TRUE(back->parts[0].vertices.empty());
    EXPECT_TRUE(back->parts[0].indices.empty());
}
