#pragma once
// Geometry clean-up on triangle soups (three corners per triangle, positions in model space):
// welding, degenerate triangles, crease-angle normals, closed-shell tests and orientation.
#include <cstdint>
#include <vector>

#include "engine/math/Math.h"

namespace tools {

// Positions closer than this are one point (metres; furniture detail is millimetres).
constexpr float kWeldDistance = 1e-5f;

// Welded point ids per corner: equal ids for corners at the same place.
std::vector<uint32_t> WeldCorners(const std::vector<eng::Vec3>& corners, float weld = kWeldDistance);

// Whether the triangle has (practically) no area or repeats a welded point.
bool IsDegenerate(const eng::Vec3& a, const eng::Vec3& b, const eng::Vec3& c, float weld = kWeldDistance);

// Per-corner normals: a corner averages the (area-weighted) normals of the triangles around
// its point that bend from its own triangle by at most creaseDegrees; sharper edges stay hard.
// The normal follows the winding: counter-clockwise when seen from the front.
std::vector<eng::Vec3> CreaseNormals(const std::vector<eng::Vec3>& corners, float creaseDegrees);

// Edges used by exactly one triangle (holes and open borders).
size_t OpenEdgeCount(const std::vector<eng::Vec3>& corners);

// Signed volume of a closed shell: positive when the winding faces outward.
double SignedVolume(const std::vector<eng::Vec3>& corners);

}  // namespace tools
