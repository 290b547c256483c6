/*
 * Cuts a triangle mesh into flat charts and packs the charts of many meshes into one atlas.
 * SplitCharts rewrites a part's indices so that face directions stop sharing vertices. ChartsOf
 * joins triangles into charts with a union-find and projects each onto a plane, and Pack turns
 * those flat positions into uv. The first two steps agree only because both call FaceGroup on
 * model-space positions, so ChartsOf needs the positions and indices that SplitCharts left. A mesh
 * whose ok stays false is skipped by Pack.
 */
#include "tools/modelimport/LightmapCharts.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <tuple>

#include "engine/render/Model.h"

namespace lightmap {

using eng::Vec2;
using eng::Vec3;

namespace {

// 0..5: +x -x +y -y +z -z, the axis the face turns to most.
int FaceGroup(Vec3 a, Vec3 b, Vec3 c) {
    // The cross product is left unnormalised, since only its largest component and that sign
    // count. Normal (0, -3, 1) gives axis 1 and group 3. Ties go to x, then y, and a triangle
    // without area lands in group 0.
    Vec3 n = glm::cross(b - a, c - a);
    Vec3 m = glm::abs(n);
    int axis = m.x >= m.y && m.x >= m.z ? 0 : m.y >= m.z ? 1 : 2;
    return axis * 2 + (n[axis] < 0 ? 1 : 0);
}

struct UnionFind {
    std::vector<uint32_t> parent;
    explicit UnionFind(size_t n) : parent(n) { std::iota(parent.begin(), parent.end(), 0u); }
    uint32_t Find(uint32_t x) {
        while (parent[x] != x) x = parent[x] = parent[parent[x]];
        return x;
    }
    // Links root to root without ranking; Find keeps the chains short by halving the path as it
    // walks.
    void Join(uint32_t a, uint32_t b) { parent[Find(a)] = Find(b); }
};

// Snaps to a grid of 0.0001 so positions compare exactly as map keys: 1.00004 and 1.0 both give
// 10000.
std::tuple<int64_t, int64_t, int64_t> Key(Vec3 p) {
    auto q = [](float v) { return static_cast<int64_t>(std::llround(static_cast<double>(v) * 1e4)); };
    return {q(p.x), q(p.y), q(p.z)};
}

}  // namespace

size_t SplitCharts(eng::ModelPart& part) {
    size_t triCount = part.indices.size() / 3;
    std::vector<int> groupOfVertex(part.vertices.size(), -1);
    std::map<std::pair<uint32_t, int>, uint32_t> copies;  // (vertex, group) → its copy
    size_t added = 0;
    for (size_t t = 0; t < triCount; t++) {
        uint32_t* tri = &part.indices[t * 3];
        if (tri[0] >= part.vertices.size() || tri[1] >= part.vertices.size() || tri[2] >= part.vertices.size())
            continue;
        int g =
            FaceGroup(part.vertices[tri[0]].position, part.vertices[tri[1]].position, part.vertices[tri[2]].position);
        for (int k = 0; k < 3; k++) {
            uint32_t v = tri[k];
            // The first triangle to reach a vertex keeps the original, and later groups get
            // copies. A cube with 8 shared corners has three groups at each, so 16 vertices are
            // added.
            if (groupOfVertex[v] < 0) groupOfVertex[v] = g;
            if (groupOfVertex[v] == g) continue;
            // The size before the push is the index the copy will get. Triangles of the same group
            // that meet at v reuse one copy, which keeps them connected.
            auto [it, fresh] = copies.try_emplace({v, g}, static_cast<uint32_t>(part.vertices.size()));
            if (fresh) {
                eng::ModelVertex copy = part.vertices[v];
                part.vertices.push_back(copy);
                // Kept parallel to part.vertices, so the new index can be looked up too.
                groupOfVertex.push_back(g);
                added++;
            }
            tri[k] = it->second;
        }
    }
    return added;
}

MeshCharts ChartsOf(const std::vector<Vec3>& model, const std::vector<Vec3>& world,
                    const std::vector<uint32_t>& indices) {
    MeshCharts out;
    size_t nv = model.size(), nt = indices.size() / 3;
    out.chartOfVertex.assign(nv, -1);
    out.flat.assign(nv, Vec2(0));
    // Every early return leaves ok false.
    if (world.size() != nv) return out;
    for (uint32_t i : indices)
        if (i >= nv) return out;
    std::vector<int> group(nt);
    UnionFind uf(nt);
    std::vector<int64_t> firstTriOfVertex(nv, -1);
    std::map<std::pair<std::tuple<int64_t, int64_t, int64_t>, int>, uint32_t> byPosition;
    for (size_t t = 0; t < nt; t++) {
        const uint32_t* tri = &indices[t * 3];
        group[t] = FaceGroup(model[tri[0]], model[tri[1]], model[tri[2]]);
        for (int k = 0; k < 3; k++) {
            // Matching by position as well as group joins triangles across uv or normal seams,
            // where the vertices differ but the place is the same.
            auto [it, fresh] = byPosition.try_emplace({Key(model[tri[k]]), group[t]}, static_cast<uint32_t>(t));
            if (!fresh) uf.Join(static_cast<uint32_t>(t), it->second);
            int64_t& first = firstTriOfVertex[tri[k]];
            if (first < 0) first = static_cast<int64_t>(t);
            else if (group[static_cast<size_t>(first)] == group[t])
                uf.Join(static_cast<uint32_t>(t), static_cast<uint32_t>(first));
        }
    }
    // Charts are numbered by their first triangle, so the order does not depend on which triangle
    // became the root.
    std::map<uint32_t, int> chartOfRoot;
    for (size_t t = 0; t < nt; t++) {
        auto [it, fresh] =
            chartOfRoot.try_emplace(uf.Find(static_cast<uint32_t>(t)), static_cast<int>(out.charts.size()));
        if (fresh) out.charts.emplace_back();
        out.charts[static_cast<size_t>(it->second)].triangles.push_back(static_cast<uint32_t>(t));
    }
    // Every vertex in one chart only: else one uv cannot serve both (the import split prevents it).
    for (size_t c = 0; c < out.charts.size(); c++)
        for (uint32_t t : out.charts[c].triangles)
            for (int k = 0; k < 3; k++) {
                int& owner = out.chartOfVertex[indices[t * 3 + k]];
                if (owner >= 0 && owner != static_cast<int>(c)) return out;
                owner = static_cast<int>(c);
            }
    // Flatten each chart along its mean normal; a face turned away from it would fold over.
    for (Chart& chart : out.charts) {
        Vec3 sum(0);
        for (uint32_t t : chart.triangles) {
            const uint32_t* tri = &indices[t * 3];
            // The cross product's length is twice the area, so large triangles weigh more in the
            // mean normal.
            Vec3 n = glm::cross(world[tri[1]] - world[tri[0]], world[tri[2]] - world[tri[0]]);
            sum += n;
            out.area += glm::length(n) * 0.5f;
        }
        float len = glm::length(sum);
        if (len < 1e-12f) {
            // Degenerate: every triangle without area. Lay it along any plane.
            sum = Vec3(0, 1, 0);
            len = 1;
        }
        Vec3 a = sum / len;
        // An up vector parallel to the normal would give a zero cross product, so near-vertical
        // normals use x instead.
        Vec3 up = std::abs(a.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
        Vec3 tu = glm::normalize(glm::cross(up, a)), tv = glm::cross(a, tu);
        for (uint32_t t : chart.triangles) {
            const uint32_t* tri = &indices[t * 3];
            Vec3 n = glm::cross(world[tri[1]] - world[tri[0]], world[tri[2]] - world[tri[0]]);
            float nl = glm::length(n);
            // A cosine under 0.1 means more than about 84 degrees from the mean normal. Triangles
            // without area have no direction to test.
            if (nl > 1e-12f && glm::dot(n / nl, a) < 0.1f) return out;
        }
        // The first corner seeds the extent; starting from zero would stretch it to the origin.
        bool first = true;
        for (uint32_t t : chart.triangles)
            for (int k = 0; k < 3; k++) {
                uint32_t v = indices[t * 3 + k];
                Vec2 f(glm::dot(world[v], tu), glm::dot(world[v], tv));
                out.flat[v] = f;
                chart.lo = first ? f : glm::min(chart.lo, f);
                chart.hi = first ? f : glm::max(chart.hi, f);
                first = false;
            }
    }
    out.ok = true;
    return out;
}

namespace {

// Shelves, tallest charts first: rows across the atlas, a new row under the tallest of the last.
bool Shelve(std::vector<std::pair<MeshCharts*, Chart*>>& charts, const PackOptions& o, float density) {
    for (auto& [m, c] : charts) {
        Vec2 size = (c->hi - c->lo) * density;
        // Corners sit on texel centres, so a span of n texels touches n + 1. With padding 1, 2.35
        // m at density 10 gives 24 + 1 + 2 = 27.
        c->w = static_cast<int>(std::ceil(size.x)) + 1 + 2 * o.padding;
        c->h = static_cast<int>(std::ceil(size.y)) + 1 + 2 * o.padding;
        if (c->w > o.width || c->h > o.height) return false;
    }
    // Sorted again at each density, because rounding up can change the order of heights.
    std::stable_sort(charts.begin(), charts.end(), [](auto& a, auto& b) { return a.second->h > b.second->h; });
    int x = 0, y = 0, rowH = 0;
    for (auto& [m, c] : charts) {
        if (x + c->w > o.width) {
            y += rowH;
            x = 0;
            rowH = 0;
        }
        if (y + c->h > o.height) return false;
        c->x = x;
        c->y = y;
        x += c->w;
        rowH = std::max(rowH, c->h);
    }
    return true;
}

}  // namespace

float Pack(std::vector<MeshCharts*>& meshes, const PackOptions& o) {
    std::vector<std::pair<MeshCharts*, Chart*>> charts;
    float area = 0;
    for (MeshCharts* m : meshes) {
        if (!m->ok) continue;
        area += m->area;
        // Points into m->charts, which must not be resized while packing.
        for (Chart& c : m->charts) charts.emplace_back(m, &c);
    }
    if (charts.empty()) return o.maxDensity;
    // Start where the surface alone would fill 80 % of the atlas, then shrink until it fits.
    float density = std::min(o.maxDensity, std::sqrt(0.8f * static_cast<float>(o.width) * static_cast<float>(o.height) /
                                                     std::max(area, 1e-6f)));
    // Each try shrinks by 3 %, down to about 1 % of the starting density; uv is written only once
    // a layout fits.
    for (int tries = 0; tries < 150; tries++, density *= 0.97f) {
        if (!Shelve(charts, o, density)) continue;
        for (MeshCharts* m : meshes) {
            if (!m->ok) continue;
            m->uv.assign(m->flat.size(), Vec2(0));
            for (size_t v = 0; v < m->flat.size(); v++) {
                int ci = m->chartOfVertex[v];
                if (ci < 0) continue;
                const Chart& c = m->charts[static_cast<size_t>(ci)];
                // Half a texel puts the chart's low corner on a texel centre: x = 10, padding 1
                // and 2 m at density 10 give 11.5 + 20 = 31.5.
                Vec2 texel =
                    Vec2(static_cast<float>(c.x + o.padding) + 0.5f, static_cast<float>(c.y + o.padding) + 0.5f) +
                    (m->flat[v] - c.lo) * density;
                m->uv[v] = texel / Vec2(static_cast<float>(o.width), static_cast<float>(o.height));
            }
        }
        return density;
    }
    return 0;
}

}  // namespace lightmap
