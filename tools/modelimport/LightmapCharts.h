#pragma once
// Lightmap charts: the second UV set of a static mesh, made in two steps.
//
// At import, SplitCharts gives every vertex to one chart: triangles are grouped by the axis
// their face turns to (±x, ±y, ±z, in model space), and a vertex shared by two groups is
// duplicated (same position, normal and uv, so nothing changes on screen).
//
// At bake time, ChartsOf finds the charts of one placed mesh (triangles of one group joined by
// a shared vertex or position) and lays each flat along its mean normal, in metres, from the
// world-space positions: a wall scaled to 5 m gets the texels of 5 m, a stool those of a stool.
// Pack then places every chart of a scene in one atlas at one density (texels a metre), each
// with a border of padding so filtering never reads a neighbour.
#include <cstdint>
#include <vector>

#include "engine/math/Math.h"

namespace eng {
struct ModelPart;
}

namespace lightmap {

// Duplicates the vertices shared across face groups; answers how many were added.
size_t SplitCharts(eng::ModelPart& part);

struct Chart {
    std::vector<uint32_t> triangles;  // indices into the mesh's triangle list
    eng::Vec2 lo{0}, hi{0};           // extent of the flattened chart, metres
    int x = 0, y = 0, w = 0, h = 0;   // its rectangle in the atlas, texels, padding included
};

struct MeshCharts {
    bool ok = false;  // false: a vertex is shared by two charts, or a chart folds over
    std::vector<Chart> charts;
    std::vector<int> chartOfVertex;  // -1 for a vertex no triangle uses
    std::vector<eng::Vec2> flat;     // each vertex in its chart's plane, metres
    std::vector<eng::Vec2> uv;       // after Pack: atlas coordinates, 0..1
    float area = 0;                  // world surface, m²
};

// `model` positions decide the groups (as SplitCharts did), `world` positions the sizes.
MeshCharts ChartsOf(const std::vector<eng::Vec3>& model, const std::vector<eng::Vec3>& world,
                    const std::vector<uint32_t>& indices);

struct PackOptions {
    int width = 1024, height = 1024;  // the atlas, texels
    int padding = 1;                  // texels around each chart (bilinear reads one beyond)
    float maxDensity = 48;            // texels a metre at most
};

// Places every chart of every mesh; answers the density used (texels a metre), or 0 when even
// the smallest density tried does not fit.
float Pack(std::vector<MeshCharts*>& meshes, const PackOptions& options);

}  // namespace lightmap
