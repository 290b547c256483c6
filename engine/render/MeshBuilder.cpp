/*
 * Generates meshes for basic shapes, lathed profiles and extruded polygons, and reworks existing
 * meshes. The shape functions append vertices through the grid, quad and disc helpers, which all
 * emit triangles through AddTriangle, so winding is settled in one place from a rough outward
 * direction. Lathe then replaces its provisional normals through ComputeNormals; the other shapes
 * set final normals directly. Functions that report an error return an empty mesh. There is no
 * shared state, and ToModel is the last step, wrapping a finished mesh as a model.
 */
#include "engine/render/MeshBuilder.h"

#include <cmath>
#include <map>
#include <tuple>
#include <unordered_map>

#include "engine/base/Log.h"

namespace eng {

namespace {

ModelVertex V(Vec3 p, Vec3 n, Vec2 uv) { return {p, n, uv}; }

// Adds a triangle wound so that its front faces `outward` (clockwise seen from the front, which
// in our left-handed space is cross(b - a, c - a) pointing out). Degenerate triangles are skipped.
void AddTriangle(MeshData& m, uint32_t a, uint32_t b, uint32_t c, Vec3 outward) {
    const Vec3& pa = m.vertices[a].position;
    Vec3 n = glm::cross(m.vertices[b].position - pa, m.vertices[c].position - pa);
    // The cross product is twice the triangle's area and is compared squared, so the limit is an
    // area of about 5e-8 square units. The vertices stay in the mesh even when the triangle is
    // skipped.
    if (glm::dot(n, n) < 1e-14f) return;
    // For a (0,0,0), b (1,0,0), c (0,1,0) the cross product is (0,0,1). With outward (0,0,-1) the
    // dot product is -1, so the indices go in as a, c, b.
    if (glm::dot(n, outward) < 0) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

// A grid of (cols + 1) × (rows + 1) vertices from fn(i, j), two triangles per cell, each facing
// the average normal of its corners.
template <class Fn>
void AddGrid(MeshData& m, int cols, int rows, Fn fn) {
    // Indices count from the vertices already present, which lets several grids, quads and discs
    // share one mesh.
    uint32_t base = static_cast<uint32_t>(m.vertices.size());
    for (int j = 0; j <= rows; j++)
        for (int i = 0; i <= cols; i++) m.vertices.push_back(fn(i, j));
    // Vertices lie row by row: with 4 columns a row has 5 vertices, so at(1, 2) is base + 11.
    auto at = [&](int i, int j) { return base + static_cast<uint32_t>(j * (cols + 1) + i); };
    for (int j = 0; j < rows; j++)
        for (int i = 0; i < cols; i++) {
            uint32_t a = at(i, j), b = at(i, j + 1), c = at(i + 1, j + 1), d = at(i + 1, j);
            // The sum is not normalised because AddTriangle uses just the sign of its dot product.
            Vec3 n = m.vertices[a].normal + m.vertices[b].normal + m.vertices[c].normal + m.vertices[d].normal;
            AddTriangle(m, a, b, c, n);
            AddTriangle(m, a, c, d, n);
        }
}

// A flat quad from four corners in order around it.
void AddQuad(MeshData& m, Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, Vec3 n, Vec2 uv0, Vec2 uv1, Vec2 uv2, Vec2 uv3) {
    uint32_t base = static_cast<uint32_t>(m.vertices.size());
    m.vertices.insert(m.vertices.end(), {V(p0, n, uv0), V(p1, n, uv1), V(p2, n, uv2), V(p3, n, uv3)});
    // Both triangles fan out from p0, so the corners must run around a convex outline; either
    // direction will do, since n decides the winding.
    AddTriangle(m, base, base + 1, base + 2, n);
    AddTriangle(m, base, base + 2, base + 3, n);
}

// A disc of triangles about `center` facing n, with planar uvs.
void AddDisc(MeshData& m, Vec3 center, float radius, int segments, Vec3 n) {
    uint32_t c = static_cast<uint32_t>(m.vertices.size());
    m.vertices.push_back(V(center, n, {0.5f, 0.5f}));
    // The rim has segments + 1 vertices, the last repeating the first, so that index c + 2 + i
    // exists for the final triangle. The rim lies in the XZ plane, so n should point along Y.
    for (int i = 0; i <= segments; i++) {
        float a = 2 * math::PI * static_cast<float>(i) / static_cast<float>(segments);
        float x = std::cos(a), z = std::sin(a);
        m.vertices.push_back(V(center + Vec3(x, 0, z) * radius, n, {0.5f + 0.5f * x, 0.5f + 0.5f * z}));
    }
    for (int i = 0; i < segments; i++) AddTriangle(m, c, c + 1 + i, c + 2 + i, n);
}

// Shoelace sum, positive for a counter-clockwise outline: the unit square starting at (0,0) and
// going to (1,0) gives 1. The modulo closes the outline, so the first point need not be repeated.
float SignedArea(const std::vector<Vec2>& p) {
    float a = 0;
    for (size_t i = 0, n = p.size(); i < n; i++) {
        const Vec2& u = p[i];
        const Vec2& v = p[(i + 1) % n];
        a += u.x * v.y - v.x * u.y;
    }
    return a * 0.5f;
}

// Twice the signed area of a, b, c: positive for a left turn at b, negative for a right turn, zero
// when the points are collinear.
float Cross2(Vec2 a, Vec2 b, Vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

// Holds for counter-clockwise a, b, c. Points on an edge count as inside, so a vertex that merely
// touches a candidate ear blocks it.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return Cross2(a, b, p) >= 0 && Cross2(b, c, p) >= 0 && Cross2(c, a, p) >= 0;
}

// Ear clipping of a counter-clockwise (math sense) simple polygon; false when it finds no ear.
bool Triangulate(const std::vector<Vec2>& poly, std::vector<uint32_t>& out) {
    // idx is the outline still to be cut, as indices into poly. Each pass removes one entry,
    // either an ear's tip or a collinear point, until three are left; a convex four-point outline
    // thus gives two triangles.
    std::vector<uint32_t> idx(poly.size());
    for (size_t i = 0; i < idx.size(); i++) idx[i] = static_cast<uint32_t>(i);
    while (idx.size() > 3) {
        bool clipped = false;
        for (size_t i = 0, n = idx.size(); i < n; i++) {
            // Adding n before subtracting 1 keeps the unsigned index from wrapping below zero when
            // i is 0.
            uint32_t ia = idx[(i + n - 1) % n], ib = idx[i], ic = idx[(i + 1) % n];
            Vec2 a = poly[ia], b = poly[ib], c = poly[ic];
            float turn = Cross2(a, b, c);
            if (turn <= 1e-12f) {
                if (std::fabs(turn) <= 1e-12f) {  // collinear: drop the middle point
                    idx.erase(idx.begin() + static_cast<long>(i));
                    clipped = true;
                    break;
                }
                continue;  // reflex
            }
            bool empty = true;
            for (uint32_t k : idx)
                if (k != ia && k != ib && k != ic && InTriangle(poly[k], a, b, c)) {
                    empty = false;
                    break;
                }
            if (!empty) continue;
            out.insert(out.end(), {ia, ib, ic});
            // Just the tip leaves the outline. The scan then restarts, because its n and
            // neighbours no longer match idx.
            idx.erase(idx.begin() + static_cast<long>(i));
            clipped = true;
            break;
        }
        // On failure out may already hold some triangles, so the caller has to discard it.
        if (!clipped) return false;
    }
    // The last three points can be collinear once the ears are gone, in which case they add
    // nothing.
    if (idx.size() == 3 && std::fabs(Cross2(poly[idx[0]], poly[idx[1]], poly[idx[2]])) > 1e-12f)
        out.insert(out.end(), {idx[0], idx[1], idx[2]});
    return true;
}

// A position snapped to a grid, so that equality is exact and it can serve as a hash key.
// Different cells may share a hash; operator== tells them apart.
struct PosKey {
    int64_t x, y, z;
    bool operator==(const PosKey&) const = default;
};
struct PosKeyHash {
    size_t operator()(const PosKey& k) const {
        return static_cast<size_t>(k.x * 73856093LL ^ k.y * 19349663LL ^ k.z * 83492791LL);
    }
};
PosKey KeyOf(Vec3 p) {
    constexpr float q = 1e5f;  // 10 µm: welds seams that differ by rounding only
    // Rounds to the nearest cell: x values 1.0 and 1.000004 both become 100000.
    return {std::llround(p.x * q), std::llround(p.y * q), std::llround(p.z * q)};
}

}  // namespace

// The faces share no vertices, which gives 24 of them, so each corner keeps three separate flat
// normals and its own uvs.
MeshData MeshBuilder::Cube(Vec3 size) {
    MeshData m;
    Vec3 h = size * 0.5f;
    const Vec2 uv0(0, 0), uv1(0, 1), uv2(1, 1), uv3(1, 0);
    // Each face: bottom-left, top-left, top-right, bottom-right as seen from outside.
    AddQuad(m, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, -h.y, -h.z}, {0, 0, -1}, uv0, uv1, uv2, uv3);
    AddQuad(m, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, -h.y, h.z}, {0, 0, 1}, uv0, uv1, uv2, uv3);
    AddQuad(m, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {h.x, -h.y, h.z}, {1, 0, 0}, uv0, uv1, uv2, uv3);
    AddQuad(m, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, h.y, -h.z}, {-h.x, -h.y, -h.z}, {-1, 0, 0}, uv0, uv1, uv2, uv3);
    AddQuad(m, {-h.x, h.y, -h.z}, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}, {0, 1, 0}, uv0, uv1, uv2, uv3);
    AddQuad(m, {-h.x, -h.y, h.z}, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {0, -1, 0}, uv0, uv1, uv2, uv3);
    return m;
}

MeshData MeshBuilder::Plane(Vec2 size, int subdivisions) {
    MeshData m;
    // Counts below 1 are treated as 1. With n = 4 the plane has 25 vertices and 32 triangles.
    int n = std::max(1, subdivisions);
    AddGrid(m, n, n, [&](int i, int j) {
        float u = static_cast<float>(i) / static_cast<float>(n), v = static_cast<float>(j) / static_cast<float>(n);
        return V({(u - 0.5f) * size.x, 0, (v - 0.5f) * size.y}, {0, 1, 0}, {u, v});
    });
    return m;
}

MeshData MeshBuilder::Quad(Vec2 size) {
    MeshData m;
    Vec2 h = size * 0.5f;
    // The front faces -Z, towards a camera that looks along +Z.
    AddQuad(m, {-h.x, -h.y, 0}, {-h.x, h.y, 0}, {h.x, h.y, 0}, {h.x, -h.y, 0}, {0, 0, -1}, {0, 0}, {0, 1}, {1, 1},
            {1, 0});
    return m;
}

MeshData MeshBuilder::Cylinder(float radius, float height, int segments) {
    MeshData m;
    int s = std::max(3, segments);
    float hh = height * 0.5f;
    // Column s repeats column 0 in position but has u = 1 instead of 0, so the texture wraps
    // without running backwards over the last segment.
    AddGrid(m, s, 1, [&](int i, int j) {
        float a = 2 * math::PI * static_cast<float>(i) / static_cast<float>(s);
        Vec3 n(std::cos(a), 0, std::sin(a));
        return V(n * radius + Vec3(0, j ? hh : -hh, 0), n, {static_cast<float>(i) / static_cast<float>(s), float(j)});
    });
    // The caps bring their own rim vertices, because the rim needs a vertical normal here and a
    // radial one on the side. With 8 segments that makes 18 + 10 + 10 vertices.
    AddDisc(m, {0, hh, 0}, radius, s, {0, 1, 0});
    AddDisc(m, {0, -hh, 0}, radius, s, {0, -1, 0});
    return m;
}

MeshData MeshBuilder::Sphere(float radius, int segments, int rings) {
    MeshData m;
    // At least two rings are needed: with one, the rows would be just the two poles and enclose
    // nothing.
    int s = std::max(3, segments), r = std::max(2, rings);
    AddGrid(m, s, r, [&](int i, int j) {
        float lon = 2 * math::PI * static_cast<float>(i) / static_cast<float>(s);
        // Rows run from the south pole to the north: with 4 rings, row 1 lies at -45 degrees. On
        // the unit sphere n serves as both direction and normal.
        float lat = math::PI * (static_cast<float>(j) / static_cast<float>(r) - 0.5f);
        Vec3 n(std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon));
        return V(n * radius, n, {static_cast<float>(i) / static_cast<float>(s), static_cast<float>(j) / static_cast<float>(r)});
    });
    return m;
}

MeshData MeshBuilder::Cone(float radius, float height, int segments) {
    MeshData m;
    int s = std::max(3, segments);
    float hh = height * 0.5f;
    AddGrid(m, s, 1, [&](int i, int j) {
        float a = 2 * math::PI * static_cast<float>(i) / static_cast<float>(s);
        Vec3 dir(std::cos(a), 0, std::sin(a));
        // Perpendicular to the slope, which runs from rim to tip as -dir * radius + up * height.
        // Radius 3 and height 4 give 0.8 outward and 0.6 up.
        Vec3 n = glm::normalize(dir * height + Vec3(0, radius, 0));
        // Each column has its own tip vertex at the same place, so the tip can carry a different
        // normal per column. The cell triangle with two corners at the tip has no area, and
        // AddTriangle drops it.
        Vec3 p = j ? Vec3(0, hh, 0) : dir * radius + Vec3(0, -hh, 0);
        return V(p, n, {static_cast<float>(i) / static_cast<float>(s), float(j)});
    });
    AddDisc(m, {0, -hh, 0}, radius, s, {0, -1, 0});
    return m;
}

// Turns a profile of (radius, height) points around the Y axis. The points should run upwards
// along an outer wall, because their direction decides which side is the front.
MeshData MeshBuilder::Lathe(const std::vector<Vec2>& profile, int segments, float creaseDegrees) {
    MeshData m;
    if (profile.size() < 2) {
        Log::Error("MeshBuilder::Lathe: a profile needs at least two points (got %zu)", profile.size());
        return m;
    }
    int s = std::max(3, segments);
    int rows = static_cast<int>(profile.size()) - 1;
    // v follows the length of the profile so textures do not stretch on long slopes.
    std::vector<float> along(profile.size(), 0);
    // Running length along the profile: (0,0), (3,0), (3,4) gives 0, 3, 7, hence v of 0, 0.43 and
    // 1.
    for (size_t k = 1; k < profile.size(); k++) along[k] = along[k - 1] + glm::length(profile[k] - profile[k - 1]);
    // If all points coincide the total is 0; dividing by 1 instead keeps v finite.
    float total = along.back() > 0 ? along.back() : 1;
    AddGrid(m, s, rows, [&](int i, int j) {
        float a = 2 * math::PI * static_cast<float>(i) / static_cast<float>(s);
        Vec3 dir(std::cos(a), 0, std::sin(a));
        // Outward normal of the neighbouring profile segments (points go up: normal is (dy, -dr)).
        size_t k = static_cast<size_t>(j);
        // Spans from the previous point to the next, clamped at both ends to the single segment
        // there.
        Vec2 d = profile[std::min(k + 1, profile.size() - 1)] - profile[k > 0 ? k - 1 : 0];
        // Neither unit length nor final: it just tells AddGrid which way is out, and
        // ComputeNormals replaces it. A vertical wall has d = (0, 1), which gives dir itself.
        Vec3 n = dir * d.y + Vec3(0, -d.x, 0);
        Vec2 p = profile[k];
        // Negative radii are clamped to the axis. Points on the axis coincide in all columns, so
        // triangles without area there are dropped.
        return V(dir * std::max(p.x, 0.0f) + Vec3(0, p.y, 0), n,
                 {static_cast<float>(i) / static_cast<float>(s), along[k] / total});
    });
    ComputeNormals(m, creaseDegrees);
    return m;
}

MeshData MeshBuilder::Extrude(const std::vector<Vec2>& polygon, float depth) {
    MeshData m;
    std::vector<Vec2> poly = polygon;
    if (poly.size() >= 2 && glm::length(poly.front() - poly.back()) < 1e-6f) poly.pop_back();  // closed by repetition
    // This test also keeps the later steps from working on an outline that has collapsed to a
    // line.
    if (poly.size() < 3 || std::fabs(SignedArea(poly)) < 1e-10f) {
        Log::Error("MeshBuilder::Extrude: the polygon needs three or more points enclosing an area");
        return m;
    }
    // Triangulate and the wall normals both rely on counter-clockwise order, so this has to come
    // before either.
    if (SignedArea(poly) < 0) std::reverse(poly.begin(), poly.end());
    std::vector<uint32_t> tris;
    if (!Triangulate(poly, tris)) {
        Log::Error("MeshBuilder::Extrude: the polygon could not be triangulated (does it cross itself?)");
        return m;
    }
    // Cap uvs are measured from the lowest corner in mesh units, so a polygon 2 wide spans u from
    // 0 to 2.
    Vec2 lo = poly[0];
    for (auto& p : poly) lo = glm::min(lo, p);
    float hz = depth * 0.5f;
    for (float z : {-hz, hz}) {
        Vec3 n(0, 0, z < 0 ? -1.0f : 1.0f);
        uint32_t base = static_cast<uint32_t>(m.vertices.size());
        for (auto& p : poly) m.vertices.push_back(V({p.x, p.y, z}, n, p - lo));
        // Both caps use the same triangle list; the opposite n makes AddTriangle reverse the
        // winding on one of them.
        for (size_t t = 0; t + 2 < tris.size(); t += 3) AddTriangle(m, base + tris[t], base + tris[t + 1], base + tris[t + 2], n);
    }
    // Distance walked around the outline; it carries u on from one wall to the next, at the same
    // scale as the caps.
    float run = 0;
    for (size_t i = 0, n = poly.size(); i < n; i++) {
        Vec2 a = poly[i], b = poly[(i + 1) % n];
        Vec2 e = b - a;
        float len = glm::length(e);
        if (len < 1e-9f) continue;
        // A bottom edge running along (1, 0) gives (0, -1, 0), which points away from the polygon
        // above it.
        Vec3 out = glm::normalize(Vec3(e.y, -e.x, 0));  // counter-clockwise polygon: outside is to the right
        AddQuad(m, {a.x, a.y, -hz}, {a.x, a.y, hz}, {b.x, b.y, hz}, {b.x, b.y, -hz}, out, {run, 0}, {run, depth},
                {run + len, depth}, {run + len, 0});
        run += len;
    }
    return m;
}

// Rebuilds the mesh with a normal per triangle corner. Corners are grouped by position and not by
// index, so shading stays smooth across uv seams where vertices are doubled. Each corner is
// compared with every other at its position, so the cost grows with the square of the triangles
// meeting there.
void MeshBuilder::ComputeNormals(MeshData& mesh, float creaseDegrees) {
    size_t triCount = mesh.indices.size() / 3;
    std::vector<Vec3> faceN(triCount), faceUnit(triCount);
    std::unordered_map<PosKey, std::vector<uint32_t>, PosKeyHash> corners;  // position → corner indices
    for (size_t t = 0; t < triCount; t++) {
        const Vec3& a = mesh.vertices[mesh.indices[t * 3]].position;
        const Vec3& b = mesh.vertices[mesh.indices[t * 3 + 1]].position;
        const Vec3& c = mesh.vertices[mesh.indices[t * 3 + 2]].position;
        faceN[t] = glm::cross(b - a, c - a);  // area-weighted
        float len = glm::length(faceN[t]);
        // A triangle without area gets a zero direction instead of a division by zero.
        faceUnit[t] = len > 0 ? faceN[t] / len : Vec3(0);
        for (int k = 0; k < 3; k++)
            corners[KeyOf(mesh.vertices[mesh.indices[t * 3 + k]].position)].push_back(static_cast<uint32_t>(t * 3 + k));
    }
    // The small margin lets coplanar faces pass at a crease of 0 despite rounding. At 60 degrees
    // the limit is about 0.5: faces 45 degrees apart (0.71) blend, and faces 90 degrees apart (0)
    // keep a hard edge.
    float cosCrease = std::cos(std::clamp(creaseDegrees, 0.0f, 180.0f) * math::DEG2RAD) - 1e-5f;
    std::vector<ModelVertex> verts;
    std::vector<uint32_t> indices(mesh.indices.size());
    // A new vertex per (original vertex, normal): corners that agree are welded again.
    std::map<std::tuple<uint32_t, int, int, int>, uint32_t> welded;
    for (auto& [key, list] : corners)
        for (uint32_t corner : list) {
            size_t t = corner / 3;
            Vec3 sum(0);
            for (uint32_t other : list) {
                size_t u = other / 3;
                // The angle is measured against this corner's own face, not along a chain of
                // neighbours. Adding the unnormalised cross product gives larger faces more
                // weight.
                if (glm::dot(faceUnit[u], faceUnit[t]) >= cosCrease) sum += faceN[u];
            }
            float len = glm::length(sum);
            // When the sum cancels out or is empty, the face's own direction is used, and up if
            // the face has no area, so the normal has unit length in either case.
            Vec3 n = len > 0 ? sum / len : (glm::length(faceUnit[t]) > 0 ? faceUnit[t] : Vec3(0, 1, 0));
            uint32_t src = mesh.indices[corner];
            // Normals are compared in steps of 0.001. The source vertex is part of the key so that
            // corners with different uvs are not merged.
            auto wk = std::make_tuple(src, static_cast<int>(std::lround(n.x * 1000)), static_cast<int>(std::lround(n.y * 1000)),
                                      static_cast<int>(std::lround(n.z * 1000)));
            auto it = welded.find(wk);
            if (it == welded.end()) {
                ModelVertex v = mesh.vertices[src];
                v.normal = n;
                it = welded.emplace(wk, static_cast<uint32_t>(verts.size())).first;
                verts.push_back(v);
            }
            // Writing by corner number keeps the triangle order and winding, although the vertices
            // are now in the order the hash map was walked.
            indices[corner] = it->second;
        }
    // Vertices that no triangle used are gone, and vertex indices kept from before the call no
    // longer apply.
    mesh.vertices = std::move(verts);
    mesh.indices = std::move(indices);
}

void MeshBuilder::Transform(MeshData& mesh, const Mat4& matrix) {
    // The inverse transpose keeps normals perpendicular under uneven scaling: a scale of (2, 1, 1)
    // turns (1, 1, 0) into (0.5, 1, 0) before normalising.
    Mat3 normalMatrix = glm::transpose(glm::inverse(Mat3(matrix)));
    for (auto& v : mesh.vertices) {
        v.position = Vec3(matrix * Vec4(v.position, 1));
        Vec3 n = normalMatrix * v.normal;
        // A zero normal is left as it is, since normalising it would divide by zero.
        v.normal = glm::length(n) > 0 ? glm::normalize(n) : n;
    }
    // A mirroring matrix turns faces inside out: wind them back.
    if (glm::determinant(Mat3(matrix)) < 0)
        for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) std::swap(mesh.indices[t + 1], mesh.indices[t + 2]);
}

// Source indices are shifted by the old vertex count, so base must be read before the insert: with
// 8 vertices in dst, source index 2 becomes 10. The two must be different meshes, as a vector
// cannot insert a range of itself.
void MeshBuilder::Append(MeshData& dst, const MeshData& src) {
    uint32_t base = static_cast<uint32_t>(dst.vertices.size());
    dst.vertices.insert(dst.vertices.end(), src.vertices.begin(), src.vertices.end());
    for (uint32_t i : src.indices) dst.indices.push_back(base + i);
}

void MeshBuilder::Bounds(const MeshData& mesh, Vec3& min, Vec3& max) {
    if (mesh.vertices.empty()) {
        min = max = Vec3(0);
        return;
    }
    // Starting from a real vertex and not from zero keeps the origin out of the box of a mesh that
    // lies away from it. Vertices that no triangle uses still count.
    min = max = mesh.vertices[0].position;
    for (auto& v : mesh.vertices) {
        min = glm::min(min, v.position);
        max = glm::max(max, v.position);
    }
}

// Copies the mesh into a model with one part, one material and one submesh spanning the whole
// index list, so the caller can go on changing its own mesh. The bounds are computed once the part
// is in place.
std::shared_ptr<Model> MeshBuilder::ToModel(const MeshData& mesh, const std::string& name, const ModelMaterial& material) {
    auto model = std::make_shared<Model>();
    model->materials.push_back(material);
    ModelPart part;
    part.name = name;
    part.vertices = mesh.vertices;
    part.indices = mesh.indices;
    part.submeshes.push_back({0, static_cast<uint32_t>(mesh.indices.size()), 0});
    model->parts.push_back(std::move(part));
    model->ComputeBounds();
    return model;
}

}  // namespace eng
