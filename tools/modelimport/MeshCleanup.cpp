/*
 * Works on flat corner lists, three per triangle, and finds which corners meet by rounding
 * positions to a grid. WeldCorners gives the corners in one grid cell a common id; CreaseNormals
 * uses these ids to find the triangles around a point, and OpenEdgeCount to find shared edges.
 * IsDegenerate tests one triangle on the same grid, while SignedVolume needs no welding. No state
 * is kept between calls.
 */
#include "tools/modelimport/MeshCleanup.h"

#include <cmath>
#include <unordered_map>

namespace tools {
namespace {

using eng::Vec3;

struct Key {
    int64_t x, y, z;
    bool operator==(const Key&) const = default;
};
// Equal keys must hash equally; a collision between different keys costs only time, as operator==
// decides.
struct KeyHash {
    size_t operator()(const Key& k) const {
        uint64_t h = uint64_t(k.x) * 0x9E3779B97F4A7C15ull;
        h ^= uint64_t(k.y) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
        h ^= uint64_t(k.z) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
        return size_t(h);
    }
};

// Rounds to the nearest grid cell, so weld must be above zero. With 1e-5, x = 0.123456 lands in
// cell 12346.
Key Quantise(const Vec3& p, float weld) {
    return {int64_t(std::llround(double(p.x) / weld)), int64_t(std::llround(double(p.y) / weld)),
            int64_t(std::llround(double(p.z) / weld))};
}

}  // namespace

std::vector<uint32_t> WeldCorners(const std::vector<Vec3>& corners, float weld) {
    std::unordered_map<Key, uint32_t, KeyHash> ids;
    ids.reserve(corners.size());
    std::vector<uint32_t> out(corners.size());
    for (size_t i = 0; i < corners.size(); ++i) {
        // The size is read before the insertion, so new points get 0, 1, 2 and so on without gaps.
        // CreaseNormals sizes its tables by that.
        auto [it, added] = ids.try_emplace(Quantise(corners[i], weld), uint32_t(ids.size()));
        out[i] = it->second;
    }
    return out;
}

bool IsDegenerate(const Vec3& a, const Vec3& b, const Vec3& c, float weld) {
    Key ka = Quantise(a, weld), kb = Quantise(b, weld), kc = Quantise(c, weld);
    if (ka == kb || kb == kc || ka == kc) return true;
    // Slivers: area tiny against the longest edge (height below the weld distance).
    float longest = std::max({glm::length(b - a), glm::length(c - b), glm::length(a - c)});
    // Twice the area is the longest edge times the height on it, so the test below catches heights
    // up to a tenth of weld.
    float twiceArea = glm::length(glm::cross(b - a, c - a));
    return twiceArea <= longest * weld * 0.1f;
}

std::vector<Vec3> CreaseNormals(const std::vector<Vec3>& corners, float creaseDegrees) {
    const size_t tris = corners.size() / 3;
    std::vector<Vec3> faceNormal(tris), faceUnit(tris);
    for (size_t t = 0; t < tris; ++t) {
        Vec3 n = glm::cross(corners[t * 3 + 1] - corners[t * 3], corners[t * 3 + 2] - corners[t * 3]);
        // Kept at full length, twice the area, so that larger triangles weigh more in the sums.
        faceNormal[t] = n;
        float len = glm::length(n);
        faceUnit[t] = len > 0 ? n / len : Vec3(0, 1, 0);
    }
    std::vector<uint32_t> point = WeldCorners(corners);
    // Triangles around each welded point.
    uint32_t points = 0;
    for (uint32_t p : point) points = std::max(points, p + 1);
    // Counts become offsets: points 0,1,2, 2,1,3 give start 0,1,3,5,6, so the triangles at point 1
    // are around[1] and around[2].
    std::vector<uint32_t> start(points + 1, 0);
    for (uint32_t p : point) start[p + 1]++;
    for (uint32_t i = 0; i < points; ++i) start[i + 1] += start[i];
    std::vector<uint32_t> around(point.size());
    // A copy serves as write cursors, because start is still needed for the ranges.
    std::vector<uint32_t> fill(start.begin(), start.end() - 1);
    for (size_t c = 0; c < point.size(); ++c) around[fill[point[c]]++] = uint32_t(c / 3);

    const float cosCrease = std::cos(creaseDegrees * eng::math::DEG2RAD);
    std::vector<Vec3> out(corners.size());
    for (size_t c = 0; c < corners.size(); ++c) {
        size_t t = c / 3;
        Vec3 sum(0);
        uint32_t p = point[c];
        for (uint32_t k = start[p]; k < start[p + 1]; ++k) {
            uint32_t u = around[k];
            // The cosine falls as the angle grows, hence >=. Each neighbour is compared with the
            // corner's own triangle, so smoothing does not creep along a chain of small bends.
            if (glm::dot(faceUnit[t], faceUnit[u]) >= cosCrease) sum += faceNormal[u];
        }
        float len = glm::length(sum);
        // Opposed normals can cancel out; the triangle's own normal then stands in.
        out[c] = len > 1e-20f ? sum / len : faceUnit[t];
    }
    return out;
}

size_t OpenEdgeCount(const std::vector<Vec3>& corners) {
    std::vector<uint32_t> point = WeldCorners(corners);
    std::unordered_map<uint64_t, int> edges;
    for (size_t t = 0; t + 2 < point.size(); t += 3) {
        for (int e = 0; e < 3; ++e) {
            uint32_t a = point[t + size_t(e)], b = point[t + size_t((e + 1) % 3)];
            // Ordering the ids gives an edge one key whichever way its triangles run along it.
            if (a > b) std::swap(a, b);
            edges[uint64_t(a) << 32 | b]++;
        }
    }
    size_t open = 0;
    for (auto& [key, count] : edges)
        if (count == 1) open++;
    return open;
}

// Adds up signed tetrahedra from the origin to each triangle; the parts outside the shell cancel
// only if it is closed. Reversing the winding flips the sign. The triangle (1,0,0), (0,1,0),
// (0,0,1) adds 1/6.
double SignedVolume(const std::vector<Vec3>& corners) {
    double v = 0;
    for (size_t t = 0; t + 2 < corners.size(); t += 3) {
        glm::dvec3 a(corners[t]), b(corners[t + 1]), c(corners[t + 2]);
        v += glm::dot(a, glm::cross(b, c));
    }
    return v / 6.0;
}

}  // namespace tools
