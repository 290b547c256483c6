#pragma once
// MeshBuilder: shapes made on the CPU (no GL), in our space: left-handed, +Y up, metres, front
// faces clockwise seen from the front, uv v = 0 at the bottom of the image.
//
//   MeshData box = MeshBuilder::Cube({2, 1, 1});
//   MeshData vase = MeshBuilder::Lathe({{0, 0}, {0.2f, 0}, {0.25f, 0.3f}, {0.1f, 0.5f}}, 32);
//   std::shared_ptr<Model> m = MeshBuilder::ToModel(vase, "Vase");
//
// The primitives match the usual editor sizes: Cube 1×1×1, Plane 10×10 facing +Y, Quad 1×1
// facing -Z (towards a camera behind it), Cylinder radius 0.5 height 2, Sphere radius 0.5,
// Cone radius 0.5 height 1; all centred on the origin.
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Model.h"

namespace eng {

struct MeshData {
    std::vector<ModelVertex> vertices;
    std::vector<uint32_t> indices;  // triangles

    size_t TriangleCount() const { return indices.size() / 3; }
};

class MeshBuilder {
public:
    static MeshData Cube(Vec3 size = Vec3(1));
    static MeshData Plane(Vec2 size = Vec2(10), int subdivisions = 1);
    static MeshData Quad(Vec2 size = Vec2(1));
    static MeshData Cylinder(float radius = 0.5f, float height = 2, int segments = 32);
    static MeshData Sphere(float radius = 0.5f, int segments = 32, int rings = 16);
    static MeshData Cone(float radius = 0.5f, float height = 1, int segments = 32);

    // Revolves a profile about +Y. Points are (radius, height) from bottom to top; the surface
    // faces away from the axis. Radius 0 at an end closes it. Normals are smooth except where
    // neighbouring faces meet at more than creaseDegrees.
    static MeshData Lathe(const std::vector<Vec2>& profile, int segments, float creaseDegrees = 40);
    // A simple polygon in the XY plane (either winding, no holes) extruded along Z, centred:
    // caps at z = ±depth/2 and flat sides. Answers empty data (and logs) when the polygon has
    // fewer than three points or cannot be triangulated.
    static MeshData Extrude(const std::vector<Vec2>& polygon, float depth);

    // Recomputes normals from the triangles: corners that share a position share a normal when
    // their faces differ by at most creaseDegrees; vertices are split where they do not.
    static void ComputeNormals(MeshData& mesh, float creaseDegrees);
    static void Transform(MeshData& mesh, const Mat4& matrix);
    static void Append(MeshData& dst, const MeshData& src);
    static void Bounds(const MeshData& mesh, Vec3& min, Vec3& max);

    // A one-part model (part named `name`) with one submesh and material.
    static std::shared_ptr<Model> ToModel(const MeshData& mesh, const std::string& name,
                                          const ModelMaterial& material = {});
};

}  // namespace eng
