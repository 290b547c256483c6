#pragma once
// A small software rasteriser for the asset tools: draws models into RGBA pixels with a
// three-point light and a transparent background, the same on every machine (no GPU, no
// driver). Base colour × texture, emission, double-sided and transparent materials, depth
// buffer, supersampled edges. Colours are sRGB in and out; lighting is done in linear.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Model.h"

namespace eng {
class Texture;
}

namespace tools {

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // rows from the top
    void Resize(int w, int h) {
        width = w;
        height = h;
        rgba.assign(size_t(w) * size_t(h) * 4, 0);
    }
};

// One thing to draw: a model (all parts at their pivots) under a world matrix.
struct DrawItem {
    std::shared_ptr<eng::Model> model;
    eng::Mat4 world{1};
    std::string onlyPart;  // "" = every part
};

struct IconView {
    int size = 256;              // output width and height, pixels
    int supersample = 3;         // samples per pixel edge
    float yawDegrees = 30;       // camera around the model, 0 = straight at its front (-Z)
    float pitchDegrees = 22;     // camera above the model
    float rollDegrees = 0;       // turns the picture: long thin things fill a square better diagonally
    float fovDegrees = 24;
    float margin = 0.08f;        // empty border, fraction of the size
    eng::Color background{0, 0, 0, 0};
};

// Textures by resource path, loaded once through the engine's resource roots.
std::shared_ptr<eng::Texture> ToolTexture(const std::string& resourcePath);

// Renders the items framed to fill the view (their projected outline fitted with the margin).
Image RenderFramed(const std::vector<DrawItem>& items, const IconView& view);

// Downsampled copy (box filter), premultiplied so that transparent edges stay clean.
Image Downsample(const Image& src, int factor);

bool WritePng(const std::string& file, const Image& image);

}  // namespace tools
