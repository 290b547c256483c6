#pragma once
// Shapes of the generated models, described in JSON and built on MeshBuilder:
//
//   {"box": [sx, sy, sz]}                 {"cylinder": [r, h], "segments": 32}
//   {"sphere": r}  or {"sphere": [rx, ry, rz]}   {"cone": [r, h]}
//   {"lathe": [[r, y], ...], "segments": 32, "crease": 40}      profile bottom to top
//   {"tube": [rOuter, rInner, h]}         {"torus": [R, r], "segments": 32, "sides": 12}
//   {"capsule": [r, length]}              {"quad": [w, h]}  (faces -Z)
//   {"extrude": <outline>, "depth": d}    outline: [[x, y], ...], {"ngon": [n, r]},
//        {"star": [n, rOut, rIn]}, {"rounded": [w, h, r]}, {"sector": [r, deg0, deg1]},
//        {"arrow": [length, width]}
//   {"glyph": "5", "height": h, "depth": d}   seven-segment digits and the letters E C O R
//
// "planarUV": true maps a texture flat across the shape's x and y (0..1).
// Every shape also takes "at" [x, y, z], "rot" [x, y, z] (Euler degrees, Z then X then Y),
// "scale" [x, y, z], "mat" (material name), "part" (part name) and
// "repeat": {"count": n, "at": [...], "rot": [...], "scale": [...]}: each copy moved by one
// more step about the model's origin, or, with "space": "local", from the previous copy.
// Sizes are metres. Problems are reported in errors; the shape is then left out.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/render/MeshBuilder.h"

namespace tools {

// The mesh of one shape in its own space (before at/rot/scale), or empty data.
eng::MeshData BuildShape(const nlohmann::json& shape, std::vector<std::string>& errors);

// The transform a shape's at/rot/scale describe.
eng::Mat4 ShapeTransform(const nlohmann::json& shape);

// Outlines of the seven-segment glyphs, one polygon per segment, in a box of the height
// given (width 0.58 of it), centred on the origin. Unknown characters answer nothing.
std::vector<std::vector<eng::Vec2>> GlyphSegments(char glyph, float height);

}  // namespace tools
