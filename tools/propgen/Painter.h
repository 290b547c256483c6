#pragma once
// Procedural textures for generated models: labels, paintings, photos, paper. A texture is a
// list of drawing steps on a canvas in unit coordinates (x right, y down, 0..1):
//
//   {"size": [256, 256], "ops": [
//      {"fill": "#f0e8d0"},
//      {"gradient": ["#203050", "#c07040"]},            // top to bottom
//      {"rect": [0.1, 0.1, 0.8, 0.2], "color": "#ff0"},  // x, y, w, h
//      {"circle": [0.5, 0.5, 0.2], "color": "#fff"},     // cx, cy, r (r in width units)
//      {"poly": [[0,1],[0.5,0.4],[1,1]], "color": "#333"},
//      {"line": [0.1,0.2, 0.9,0.2], "width": 0.01, "color": "#00f"},
//      {"lines": {"from": 0.2, "to": 0.9, "step": 0.07, "x0": 0.1, "x1": 0.9, "width": 0.006,
//                 "color": "#8899cc", "jitter": 0.02}},   // handwriting-like rows
//      {"glyph": "42", "at": [0.5, 0.5], "height": 0.3, "color": "#000"},  // seven-segment
//      {"noise": 0.06, "seed": 3},                      // grain
//      {"blocks": {"rows": 16, "cols": 4, "gap": 0.1, "offset": 0.5, "color": "#8a4a38",
//                  "gapColor": "#a89e90", "vary": 0.12, "grain": 0, "bevel": 0.3, "seed": 2}},
//                                                       // bricks (offset 0.5), tiles (0), boards (-1)
//      {"normalMap": 3}]}                               // brightness as height → normal map
//
// Colours are "#rgb", "#rrggbb", "#rrggbbaa" or [r, g, b(, a)] in 0..1. Deterministic.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math/Math.h"

namespace tools {

struct Canvas {
    int width = 0, height = 0;
    std::vector<eng::Vec4> px;  // straight alpha, rows from the top
};

// Colour from JSON; false when it is not one.
bool ParseColor(const nlohmann::json& j, eng::Color& out);

// Paints the description; problems are appended to errors and the step skipped.
Canvas Paint(const nlohmann::json& desc, std::vector<std::string>& errors);

// PNG bytes of the canvas.
std::string EncodePng(const Canvas& c);

}  // namespace tools
