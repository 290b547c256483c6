/*
 * Paints the icon pixel by pixel from signed distance shapes. For each pixel centre the shapes
 * give a distance to their edge, the distance becomes a coverage, and the coloured layers are
 * blended over each other starting from transparent. Coordinates run 0 to 1 with y up, so the same
 * drawing serves any size.
 */
#include "engine/platform/SdlIcon.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Math.h"

namespace eng {

namespace {

// Signed distances (negative inside), in icon units where the icon spans 0..1.
float RoundBox(Vec2 p, Vec2 center, Vec2 half, float r) {
    // The half size includes the rounded corners. With half width 0.27 and r 0.05, a point level
    // with the centre and 0.27 to its side gets q.x = 0.05, hence distance 0: exactly on the edge.
    Vec2 q = glm::abs(p - center) - half + Vec2(r);
    return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}
float Circle(Vec2 p, Vec2 c, float r) { return glm::length(p - c) - r; }
// The thickness counts to each side of the radius: 0.17 with 0.045 covers radii 0.125 to 0.215.
float Ring(Vec2 p, Vec2 c, float r, float thickness) { return std::fabs(glm::length(p - c) - r) - thickness; }

struct Layer {
    float d;
    Vec4 color;
};

Vec4 Over(Vec4 dst, Vec4 src, float coverage) {
    // Colours are not premultiplied, so the blended sum is divided by the resulting alpha, guarded
    // for a fully transparent result.
    float a = src.a * coverage;
    Vec3 rgb = Vec3(src) * a + Vec3(dst) * dst.a * (1 - a);
    float outA = a + dst.a * (1 - a);
    return {outA > 0 ? rgb / outA : Vec3(0), outA};
}

}  // namespace

std::vector<uint8_t> MakeIconPixels(int size) {
    // Requests below 8 still return an 8x8 picture of 256 bytes.
    size = std::max(size, 8);
    std::vector<uint8_t> px(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
    float aa = 1.0f / static_cast<float>(size);  // one pixel of soft edge
    for (int y = 0; y < size; y++)
        for (int x = 0; x < size; x++) {
            Vec2 p((static_cast<float>(x) + 0.5f) * aa, 1.0f - (static_cast<float>(y) + 0.5f) * aa);  // y up
            Vec2 shackleC(0.5f, 0.58f);
            float shackle = Ring(p, shackleC, 0.17f, 0.045f);
            // The larger of two distances intersects shapes and the smaller joins them. The ring
            // is cut below y = 0.56, and the legs reach up to 0.59, so they overlap without a gap.
            shackle = std::max(shackle, shackleC.y - 0.02f - p.y);  // the upper half only, plus its legs
            float legs = std::min(RoundBox(p, {0.33f, 0.5f}, {0.045f, 0.09f}, 0.0f), RoundBox(p, {0.67f, 0.5f}, {0.045f, 0.09f}, 0.0f));
            shackle = std::min(shackle, legs);
            float body = RoundBox(p, {0.5f, 0.33f}, {0.27f, 0.2f}, 0.05f);
            float hole = std::min(Circle(p, {0.5f, 0.37f}, 0.055f), RoundBox(p, {0.5f, 0.27f}, {0.025f, 0.07f}, 0.01f));
            // Listed back to front; a later layer covers the earlier ones.
            Layer layers[] = {
                {RoundBox(p, {0.5f, 0.5f}, {0.47f, 0.47f}, 0.12f), {0.23f, 0.14f, 0.08f, 1}},  // wooden tile
                {shackle, {0.72f, 0.72f, 0.70f, 1}},                                         // steel shackle
                {body, {0.86f, 0.63f, 0.22f, 1}},                                            // brass body
                {RoundBox(p, {0.5f, 0.47f}, {0.24f, 0.025f}, 0.02f), {0.97f, 0.80f, 0.42f, 0.7f}},  // highlight
                {hole, {0.10f, 0.06f, 0.03f, 1}},                                            // keyhole
            };
            Vec4 c(0);
            // Coverage is 0.5 on the edge and reaches 1 half a pixel inside and 0 half a pixel
            // outside.
            for (auto& l : layers) c = Over(c, l.color, math::Clamp01(0.5f - l.d / aa));
            uint8_t* o = &px[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4];
            for (int k = 0; k < 4; k++) o[k] = static_cast<uint8_t>(std::lround(math::Clamp01(c[k]) * 255));
        }
    return px;
}

}  // namespace eng
