/*
 * Cuts a 3D polygon into triangles by working in a flat projection of it. The polygon's normal
 * picks the plane and the direction, the points are projected so that the outline runs
 * counter-clockwise, and corners are then clipped one by one from a ring of point indices until
 * three remain. The triangles hold indices into the caller's points, so the projection never shows
 * in the result.
 */
#include "tools/modelimport/Triangulate.h"

#include <cmath>
#include <numeric>

namespace tools {
namespace {

using eng::Vec2;
using eng::Vec3;

// Twice the signed area of o, a, b: positive when they turn counter-clockwise. The ear test and
// InTriangle both rely on that sign.
float Cross2(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// p inside or on triangle abc (counter-clockwise), with a tolerance.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c, float eps) {
    return Cross2(a, b, p) >= -eps && Cross2(b, c, p) >= -eps && Cross2(c, a, p) >= -eps;
}

}  // namespace

float TwiceArea(const Vec3& a, const Vec3& b, const Vec3& c) { return glm::length(glm::cross(b - a, c - a)); }

std::vector<Triangle> Triangulate(const std::vector<Vec3>& points) {
    std::vector<Triangle> out;
    const int n = int(points.size());
    if (n < 3) return out;
    if (n == 3) {
        out.push_back({0, 1, 2});
        return out;
    }
    // Newell's normal: robust for non-planar and concave polygons.
    Vec3 normal(0);
    // Each edge adds its share, and the sum is twice the area long: a counter-clockwise unit
    // square in the xy plane gives (0, 0, 2).
    for (int i = 0; i < n; ++i) {
        const Vec3& a = points[size_t(i)];
        const Vec3& b = points[size_t((i + 1) % n)];
        normal.x += (a.y - b.y) * (a.z + b.z);
        normal.y += (a.z - b.z) * (a.x + b.x);
        normal.z += (a.x - b.x) * (a.y + b.y);
    }
    Vec3 an = glm::abs(normal);
    float extent = 0;
    for (auto& p : points) extent = std::max({extent, std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
    // The limit grows with the square of the largest coordinate, as an area does; below it the
    // normal has no reliable direction.
    if (an.x + an.y + an.z <= 1e-12f * std::max(extent * extent, 1e-12f)) return out;

    // Drop the dominant axis; mirror so that the projected polygon runs counter-clockwise.
    int axis = an.x >= an.y && an.x >= an.z ? 0 : (an.y >= an.z ? 1 : 2);
    float sign = normal[axis] >= 0 ? 1.0f : -1.0f;
    std::vector<Vec2> p2(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const Vec3& p = points[size_t(i)];
        // The pairs follow the cyclic order yz, zx, xy, so a positive normal component means
        // counter-clockwise; swapping one pair would reverse that case.
        Vec2 q = axis == 0 ? Vec2(p.y, p.z) : axis == 1 ? Vec2(p.z, p.x) : Vec2(p.x, p.y);
        q.x *= sign;
        p2[size_t(i)] = q;
    }

    // Working ring without repeated neighbours.
    std::vector<int> ring;
    for (int i = 0; i < n; ++i) {
        // A repeated neighbour makes a corner with no area, which could never be an ear.
        if (!ring.empty() && p2[size_t(ring.back())] == p2[size_t(i)]) continue;
        ring.push_back(i);
    }
    while (ring.size() > 1 && p2[size_t(ring.front())] == p2[size_t(ring.back())]) ring.pop_back();

    float scale = 0;
    for (auto& q : p2) scale = std::max({scale, std::fabs(q.x), std::fabs(q.y)});
    const float eps = 1e-7f * std::max(scale * scale, 1e-12f);

    // Every pass removes exactly one ring entry, so the loop ends. The points (0,0) (1,0) (2,0)
    // (2,2) (0,2) give {4,0,1}, then {4,1,2}, and {2,3,4} is left for the end.
    while (ring.size() > 3) {
        const int m = int(ring.size());
        int best = -1;
        for (int k = 0; k < m; ++k) {
            int ia = ring[size_t((k + m - 1) % m)], ib = ring[size_t(k)], ic = ring[size_t((k + 1) % m)];
            Vec2 a = p2[size_t(ia)], b = p2[size_t(ib)], c = p2[size_t(ic)];
            float area = Cross2(a, b, c);
            if (area <= eps) continue;  // reflex or flat: not an ear
            bool ear = true;
            for (int j = 0; j < m && ear; ++j) {
                int ij = ring[size_t(j)];
                if (ij == ia || ij == ib || ij == ic) continue;
                Vec2 q = p2[size_t(ij)];
                // A point that coincides with a corner would count as inside and block the ear, as
                // where an outline touches itself.
                if (q == a || q == b || q == c) continue;
                if (InTriangle(q, a, b, c, eps)) ear = false;
            }
            if (ear) {
                best = k;
                break;
            }
        }
        if (best < 0) {
            // Nothing clips cleanly (collinear runs or a self-touching outline): drop a vertex
            // with no area first, else take the most convex one.
            float most = -1e30f;
            for (int k = 0; k < m; ++k) {
                Vec2 a = p2[size_t(ring[size_t((k + m - 1) % m)])], b = p2[size_t(ring[size_t(k)])],
                     c = p2[size_t(ring[size_t((k + 1) % m)])];
                float area = Cross2(a, b, c);
                if (std::fabs(area) <= eps) {
                    best = k;
                    most = 1e30f;
                    break;
                }
                if (area > most) {
                    most = area;
                    best = k;
                }
            }
            int ib = ring[size_t(best)];
            Vec2 a = p2[size_t(ring[size_t((best + m - 1) % m)])], b = p2[size_t(ib)],
                 c = p2[size_t(ring[size_t((best + 1) % m)])];
            // A flat corner leaves the ring without a triangle, so the result can hold fewer than
            // n - 2.
            if (std::fabs(Cross2(a, b, c)) > eps)
                out.push_back({ring[size_t((best + m - 1) % m)], ib, ring[size_t((best + 1) % m)]});
            ring.erase(ring.begin() + best);
            continue;
        }
        out.push_back({ring[size_t((best + m - 1) % m)], ring[size_t(best)], ring[size_t((best + 1) % m)]});
        ring.erase(ring.begin() + best);
    }
    if (ring.size() == 3 && std::fabs(Cross2(p2[size_t(ring[0])], p2[size_t(ring[1])], p2[size_t(ring[2])])) > eps)
        out.push_back({ring[0], ring[1], ring[2]});
    return out;
}

}  // namespace tools
