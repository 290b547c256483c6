#pragma once
// Polygon triangulation by ear clipping. The polygon may be any simple polygon in 3D (it is
// projected onto the plane that its Newell normal picks), convex or not, with repeated or
// collinear points; the triangles keep the polygon's winding.
#include <array>
#include <vector>

#include "engine/math/Math.h"

namespace tools {

using Triangle = std::array<int, 3>;  // indices into the polygon's points

// Triangles of the polygon; a polygon with no area answers none. A polygon that is not simple
// (self-intersecting) still answers n - 2 triangles at most, clipping the best ear it finds.
std::vector<Triangle> Triangulate(const std::vector<eng::Vec3>& points);

// Twice the area of a triangle (the length of the cross product of two edges).
float TwiceArea(const eng::Vec3& a, const eng::Vec3& b, const eng::Vec3& c);

}  // namespace tools
