/*
 * Turns a JSON list of drawing steps into a floating-point RGBA picture, and that picture into PNG
 * bytes. Paint sizes a transparent canvas and runs the steps in order, so later steps cover
 * earlier ones, and noise and normal maps work on whatever has been painted by then. Rectangles,
 * circles, polygons, strokes, glyphs and spots go through Shape, which measures pixel coverage,
 * and Blend, which composites it; fills, blocks, noise and normal maps write pixels directly.
 * Randomness comes from integer hashes of positions and seeds, so the same description paints the
 * same picture.
 */
#include "tools/propgen/Painter.h"

#include "tools/propgen/Shapes.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>

namespace tools {

using eng::Vec2;
using eng::Vec4;
using nlohmann::json;

// Writes out only on success. PaintBlocks and the "lines" step depend on this: they set a default
// colour first and ignore the result. Array components are taken unclamped, and a missing alpha is
// 1.
bool ParseColor(const json& j, eng::Color& out) {
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        float c[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) return false;
            c[i] = j[i].get<float>();
        }
        out = {c[0], c[1], c[2], c[3]};
        return true;
    }
    if (!j.is_string()) return false;
    std::string s = j.get<std::string>();
    if (s.empty() || s[0] != '#') return false;
    s = s.substr(1);
    if (s.size() == 3 || s.size() == 4) {
        std::string e;
        // Short forms double their digits: "#f80" becomes "ff8800", which reads as (1, 0.533, 0).
        for (char ch : s) e += std::string(2, ch);
        s = e;
    }
    if (s.size() != 6 && s.size() != 8) return false;
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < s.size() / 2; ++i) {
        char* end = nullptr;
        std::string byte = s.substr(i * 2, 2);
        long v = std::strtol(byte.c_str(), &end, 16);
        // strtol stops at the first character that is not a hex digit, so an end before the
        // terminator means a bad pair such as "g0" or "1x".
        if (*end) return false;
        c[i] = float(v) / 255.0f;
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

namespace {

Vec4 ToVec(const eng::Color& c) { return {c.r, c.g, c.b, c.a}; }

// Mixes the bits so that neighbouring inputs give unrelated outputs. Blocks and scatter draw from
// it, so a changed shift or multiplier repaints textures that use those steps.
uint32_t BlockHash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}
// A repeatable fraction from 0 to 0.9999 for a pair of numbers and a seed; the unsigned products
// simply wrap. Passing a different constant as b yields a separate value for the same a.
float BlockRand(uint32_t a, uint32_t b, uint32_t seed) { return float(BlockHash(a * 73856093u ^ b * 19349663u ^ seed * 83492791u) % 10000) / 10000.0f; }

// Courses of bricks, tiles or boards over the whole canvas (it tiles seamlessly): `rows` × `cols`
// blocks with `gap` (a fraction of a block's height) of `gapColor` between them, each block's
// colour varied by ±`vary`, every other row shifted by `offset` of a block (0.5 brick bond,
// 0 tiles, -1 a random shift per row as for floorboards), and `grain` streaks along each block.
void PaintBlocks(Canvas& cv, const json& b) {
    // At least one row and column, because the block size below divides by them.
    int rows = std::max(1, b.value("rows", 8)), cols = std::max(1, b.value("cols", 4));
    float gap = b.value("gap", 0.08f), offset = b.value("offset", 0.5f), vary = b.value("vary", 0.1f);
    float grain = b.value("grain", 0.0f), bevel = b.value("bevel", 0.0f);
    uint32_t seed = b.value("seed", 1u);
    eng::Color col{0.55f, 0.3f, 0.22f, 1}, gapCol{0.65f, 0.62f, 0.58f, 1};
    if (b.contains("color")) ParseColor(b["color"], col);
    if (b.contains("gapColor")) ParseColor(b["gapColor"], gapCol);
    float bh = float(cv.height) / float(rows), bw = float(cv.width) / float(cols);
    // Half the joint in pixels, since both neighbouring blocks give up this much. With 8 rows on
    // 256 pixels and a gap of 0.08, bh is 32 and g is 1.28, which makes a joint of 2.56 pixels.
    float g = gap * bh * 0.5f;
    for (int y = 0; y < cv.height; ++y) {
        int row = int(float(y) / bh);
        float shift = offset < 0 ? BlockRand(uint32_t(row), 7, seed) : (row % 2) * offset;
        float fy = float(y) - float(row) * bh;
        for (int x = 0; x < cv.width; ++x) {
            float u = float(x) / bw + shift;
            int colIdx = int(std::floor(u));
            float fx = (u - float(colIdx)) * bw;
            // A shifted row ends in a cut block that continues at the left edge, and both parts
            // must get the same colour. With 4 columns and a shift of 0.5, the last pixels have u
            // near 4.5, so column 4 wraps to 0, the block the row began with.
            int wrapped = ((colIdx % cols) + cols) % cols;
            // Distance in pixels to the nearest side of the block; fx was scaled back from block
            // units so that it compares with fy and g.
            float edge = std::min({fx, bw - fx, fy, bh - fy});
            Vec4& d = cv.px[size_t(y) * size_t(cv.width) + size_t(x)];
            if (edge < g) {
                d = ToVec(gapCol);
                continue;
            }
            float v = (BlockRand(uint32_t(wrapped), uint32_t(row), seed) - 0.5f) * 2 * vary;
            float k = 1 + v;
            // Hashed by pixel row and block, not by x, so a streak keeps one brightness along the
            // block and changes at the next one.
            if (grain > 0) k += (BlockRand(uint32_t(y), uint32_t(wrapped) + 999u, seed) - 0.5f) * grain;
            // Darkens by the full bevel at the joint and fades to nothing over 2g pixels, or over
            // one pixel when the joint is thinner than that.
            if (bevel > 0) k -= bevel * std::max(0.0f, 1 - (edge - g) / std::max(1.0f, g * 2));
            d = Vec4(std::clamp(col.r * k, 0.0f, 1.0f), std::clamp(col.g * k, 0.0f, 1.0f), std::clamp(col.b * k, 0.0f, 1.0f), col.a);
        }
    }
}

// The canvas's brightness read as height, turned into a tangent-space normal map (rgb = n/2+½,
// +x right, +y up the picture); `strength` steepens it. Wraps at the edges like a tiled texture.
void ToNormalMap(Canvas& cv, float strength) {
    // Heights are copied out first because the loop below overwrites the pixels that its
    // neighbours still have to read.
    std::vector<float> h(cv.px.size());
    for (size_t i = 0; i < h.size(); ++i) h[i] = cv.px[i].r * 0.3f + cv.px[i].g * 0.59f + cv.px[i].b * 0.11f;
    auto at = [&](int x, int y) {
        x = (x + cv.width) % cv.width;
        y = (y + cv.height) % cv.height;
        return h[size_t(y) * size_t(cv.width) + size_t(x)];
    };
    for (int y = 0; y < cv.height; ++y)
        for (int x = 0; x < cv.width; ++x) {
            // Canvas rows run downwards, so y - 1 is the upper neighbour and dy grows up the
            // picture. Flat areas give (0, 0, 1), stored as (0.5, 0.5, 1). With strength 2 and a
            // right neighbour 0.5 brighter than the left one, dx is 1 and the stored colour is
            // about (0.146, 0.5, 0.854).
            float dx = (at(x + 1, y) - at(x - 1, y)) * strength, dy = (at(x, y - 1) - at(x, y + 1)) * strength;
            eng::Vec3 n = glm::normalize(eng::Vec3(-dx, -dy, 1));
            cv.px[size_t(y) * size_t(cv.width) + size_t(x)] = Vec4(n * 0.5f + 0.5f, 1);
        }
}

// Composites c over the pixel in straight alpha, with cover scaling its opacity. Dividing by the
// resulting alpha keeps the colour pure: white at half coverage on a transparent pixel stays white
// with alpha 0.5 instead of turning grey. Pixels off the canvas are ignored, so callers may pass
// any position.
void Blend(Canvas& cv, int x, int y, Vec4 c, float cover) {
    if (x < 0 || y < 0 || x >= cv.width || y >= cv.height || cover <= 0) return;
    Vec4& d = cv.px[size_t(y) * size_t(cv.width) + size_t(x)];
    float a = c.a * std::min(cover, 1.0f);
    float outA = a + d.a * (1 - a);
    Vec4 rgb = outA > 0 ? (c * a + d * d.a * (1 - a)) / outA : Vec4(0);
    d = Vec4(rgb.r, rgb.g, rgb.b, outA);
}

// Coverage by 4×4 supersampling of an inside test over the pixel.
template <class Inside>
void Shape(Canvas& cv, float x0, float y0, float x1, float y1, Vec4 c, Inside inside) {
    // The box is given in unit coordinates and must enclose the figure, since pixels beyond it are
    // not tested. It is widened by a pixel for rounding and clipped to the canvas.
    int px0 = std::max(0, int(std::floor(x0 * float(cv.width))) - 1);
    int px1 = std::min(cv.width - 1, int(std::ceil(x1 * float(cv.width))) + 1);
    int py0 = std::max(0, int(std::floor(y0 * float(cv.height))) - 1);
    int py1 = std::min(cv.height - 1, int(std::ceil(y1 * float(cv.height))) + 1);
    for (int y = py0; y <= py1; ++y)
        for (int x = px0; x <= px1; ++x) {
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    // Samples sit at 1/8, 3/8, 5/8 and 7/8 of the pixel, and the test receives
                    // them in unit coordinates.
                    Vec2 p((float(x) + (float(sx) + 0.5f) / 4) / float(cv.width), (float(y) + (float(sy) + 0.5f) / 4) / float(cv.height));
                    if (inside(p)) hits++;
                }
            Blend(cv, x, y, c, float(hits) / 16.0f);
        }
}

// Even-odd test: counts the edges crossed by a ray towards +x. Winding does not matter, and doubly
// covered areas of a self-crossing outline come out as holes. The division is reached only when
// the edge's ends lie on different sides of p.y, so its divisor is not zero.
bool InPolygon(const std::vector<Vec2>& poly, Vec2 p) {
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        if ((poly[i].y > p.y) != (poly[j].y > p.y) &&
            p.x < (poly[j].x - poly[i].x) * (p.y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
            in = !in;
    }
    return in;
}

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b, float aspect) {
    // Distances in width units: scale y by the aspect so circles stay round.
    p.y *= aspect;
    a.y *= aspect;
    b.y *= aspect;
    Vec2 ab = b - a;
    // Clamping keeps the nearest point on the segment, which gives strokes round ends. A segment
    // of zero length uses t = 0 and becomes a dot.
    float t = glm::dot(ab, ab) > 0 ? std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f) : 0;
    return glm::length(p - (a + ab * t));
}

// The same mixing as BlockHash, used by "lines" and "noise".
uint32_t Hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352d;
    x ^= x >> 15;
    x *= 0x846ca68b;
    x ^= x >> 16;
    return x;
}

// Missing or non-numeric entries read as 0, so a short coordinate list is not an error.
float Num(const json& j, size_t i) { return j.is_array() && i < j.size() && j[i].is_number() ? j[i].get<float>() : 0.0f; }

void Line(Canvas& cv, Vec2 a, Vec2 b, float width, Vec4 c) {
    float aspect = float(cv.height) / float(cv.width);
    float h = width * 0.5f;
    // The width is in width units, so the margin in y is divided by the aspect to cover the same
    // number of pixels.
    Shape(cv, std::min(a.x, b.x) - h, std::min(a.y, b.y) - h / aspect, std::max(a.x, b.x) + h, std::max(a.y, b.y) + h / aspect, c,
          [&](Vec2 p) { return SegmentDistance(p, a, b, aspect) <= h; });
}

}  // namespace

// A description without an "ops" array yields a blank transparent canvas and no error. The first
// key matched in the chain below decides what a step does, so a step should name one operation.
Canvas Paint(const json& desc, std::vector<std::string>& errors) {
    Canvas cv;
    cv.width = 256;
    cv.height = 256;
    if (desc.contains("size") && desc["size"].is_array() && desc["size"].size() == 2) {
        cv.width = std::clamp(desc["size"][0].get<int>(), 4, 2048);
        cv.height = std::clamp(desc["size"][1].get<int>(), 4, 2048);
    }
    cv.px.assign(size_t(cv.width) * size_t(cv.height), Vec4(0));
    if (!desc.contains("ops") || !desc["ops"].is_array()) return cv;
    float aspect = float(cv.height) / float(cv.width);
    for (auto& op : desc["ops"]) {
        eng::Color col{1, 1, 1, 1};
        bool hasColor = op.contains("color") && ParseColor(op["color"], col);
        // A missing "color" means white, but one that cannot be read drops the whole step.
        if (op.contains("color") && !hasColor) {
            errors.push_back("painter: bad colour " + op["color"].dump());
            continue;
        }
        Vec4 c = ToVec(col);
        if (op.contains("fill")) {
            eng::Color f;
            if (!ParseColor(op["fill"], f)) {
                errors.push_back("painter: bad fill colour");
                continue;
            }
            // Replaces the pixels, alpha included, so a translucent fill does not blend with what
            // was there.
            std::fill(cv.px.begin(), cv.px.end(), ToVec(f));
        } else if (op.contains("gradient")) {
            eng::Color a, b;
            auto& g = op["gradient"];
            if (!g.is_array() || g.size() != 2 || !ParseColor(g[0], a) || !ParseColor(g[1], b)) {
                errors.push_back("painter: gradient needs two colours");
                continue;
            }
            float y0 = op.value("from", 0.0f), y1 = op.value("to", 1.0f);
            for (int y = 0; y < cv.height; ++y) {
                // Measured at the row's centre. The lower bound on the divisor covers "from" equal
                // to "to".
                float t = std::clamp(((float(y) + 0.5f) / float(cv.height) - y0) / std::max(y1 - y0, 1e-6f), 0.0f, 1.0f);
                // Rows outside the range stay untouched rather than taking the end colours.
                if ((float(y) + 0.5f) / float(cv.height) < y0 || (float(y) + 0.5f) / float(cv.height) > y1) continue;
                Vec4 v = glm::mix(ToVec(a), ToVec(b), t);
                for (int x = 0; x < cv.width; ++x) Blend(cv, x, y, v, 1);
            }
        } else if (op.contains("rect")) {
            auto& r = op["rect"];
            float x = Num(r, 0), y = Num(r, 1), w = Num(r, 2), h = Num(r, 3);
            Shape(cv, x, y, x + w, y + h, c, [&](Vec2 p) { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; });
        } else if (op.contains("circle")) {
            auto& r = op["circle"];
            Vec2 ctr(Num(r, 0), Num(r, 1));
            float rad = Num(r, 2);
            float ry = op.contains("squash") ? rad * op["squash"].get<float>() : rad;
            // Radii are in width units, so y is divided by the aspect. On a 512 by 256 canvas a
            // radius of 0.2 is 102.4 pixels across, and 0.2 / 0.5 = 0.4 of the height is 102.4
            // pixels too.
            Shape(cv, ctr.x - rad, ctr.y - ry / aspect, ctr.x + rad, ctr.y + ry / aspect, c, [&](Vec2 p) {
                float dx = (p.x - ctr.x) / rad, dy = (p.y - ctr.y) * aspect / ry;
                return dx * dx + dy * dy <= 1;
            });
        } else if (op.contains("poly")) {
            std::vector<Vec2> poly;
            for (auto& q : op["poly"]) poly.push_back({Num(q, 0), Num(q, 1)});
            if (poly.size() < 3) {
                errors.push_back("painter: a poly needs three points");
                continue;
            }
            Vec2 lo(1e9f), hi(-1e9f);
            for (auto& q : poly) {
                lo = glm::min(lo, q);
                hi = glm::max(hi, q);
            }
            Shape(cv, lo.x, lo.y, hi.x, hi.y, c, [&](Vec2 p) { return InPolygon(poly, p); });
        } else if (op.contains("line")) {
            auto& l = op["line"];
            Line(cv, {Num(l, 0), Num(l, 1)}, {Num(l, 2), Num(l, 3)}, op.value("width", 0.01f), c);
        } else if (op.contains("lines")) {
            auto& l = op["lines"];
            eng::Color lc{0.2f, 0.3f, 0.7f, 1};
            if (l.contains("color")) ParseColor(l["color"], lc);
            // The smallest step of 0.005 keeps the row loop advancing when the description gives
            // zero or a negative number.
            float from = l.value("from", 0.1f), to = l.value("to", 0.9f), step = std::max(l.value("step", 0.06f), 0.005f);
            float x0 = l.value("x0", 0.1f), x1 = l.value("x1", 0.9f), width = l.value("width", 0.006f);
            float jitter = l.value("jitter", 0.0f);
            uint32_t seed = l.value("seed", 1u);
            int row = 0;
            for (float y = from; y <= to + 1e-6f; y += step, ++row) {
                // A row of short strokes of varying length, like handwriting seen from afar.
                float x = x0;
                int k = 0;
                // Ragged right margin: a row stops short by up to 0.297 of the span, so with the
                // default x0 and x1 it ends between 0.66 and 0.9.
                float end = x1 - (float(Hash(seed * 977u + uint32_t(row)) % 100) / 100.0f) * (x1 - x0) * 0.3f;
                while (x < end) {
                    float len = 0.02f + float(Hash(seed + uint32_t(row * 131 + k)) % 100) / 100.0f * 0.06f;
                    // The stroke runs from y + dy to y - dy, so jitter tilts it about the row. A
                    // jitter of 0.02 moves an end by at most 0.01.
                    float dy = jitter * (float(Hash(seed * 7u + uint32_t(row * 31 + k)) % 100) / 100.0f - 0.5f);
                    Line(cv, {x, y + dy}, {std::min(x + len, end), y - dy}, width, ToVec(lc));
                    x += len + 0.015f;
                    ++k;
                }
            }
        } else if (op.contains("glyph")) {
            // Seven-segment characters, centred on "at", "height" in height units.
            std::string text = op["glyph"].get<std::string>();
            float h = op.value("height", 0.2f);
            Vec2 at(Num(op.value("at", json::array({0.5, 0.5})), 0), Num(op.value("at", json::array({0.5, 0.5})), 1));
            float advance = h * 0.8f;
            // Centres the row of characters: "42" at height 0.2 has an advance of 0.16 and starts
            // at -0.08, putting the digits at -0.08 and 0.08.
            float x = -advance * float(text.size() - 1) / 2;
            for (char ch : text) {
                for (auto& seg : GlyphSegments(ch, h)) {
                    std::vector<Vec2> poly;
                    // Glyph outlines are in height units with y up. Multiplying by the aspect
                    // turns x into a fraction of the width, and subtracting q.y flips the glyph
                    // for the canvas. A character without segments draws nothing but still takes
                    // up its advance.
                    for (auto& q : seg) poly.push_back({at.x + (x + q.x) * aspect, at.y - q.y});
                    Vec2 lo(1e9f), hi(-1e9f);
                    for (auto& q : poly) {
                        lo = glm::min(lo, q);
                        hi = glm::max(hi, q);
                    }
                    Shape(cv, lo.x, lo.y, hi.x, hi.y, c, [&](Vec2 p) { return InPolygon(poly, p); });
                }
                x += advance;
            }
        } else if (op.contains("noise")) {
            float amount = op["noise"].get<float>();
            uint32_t seed = op.value("seed", 1u);
            for (size_t i = 0; i < cv.px.size(); ++i) {
                // One offset within ±amount is shared by red, green and blue, so the grain varies
                // brightness and leaves alpha alone.
                float n = (float(Hash(uint32_t(i) * 2654435761u + seed) % 1000) / 1000.0f - 0.5f) * 2 * amount;
                Vec4& p = cv.px[i];
                p = Vec4(std::clamp(p.r + n, 0.0f, 1.0f), std::clamp(p.g + n, 0.0f, 1.0f), std::clamp(p.b + n, 0.0f, 1.0f), p.a);
            }
        } else if (op.contains("scatter")) {
            // Many small spots (leaves, gravel, grain), wrapping at the edges so the picture tiles.
            auto& sc = op["scatter"];
            int count = sc.value("count", 500);
            float r0 = 0.005f, r1 = 0.015f;
            if (sc.contains("radius") && sc["radius"].is_array() && sc["radius"].size() == 2) {
                r0 = sc["radius"][0].get<float>();
                r1 = sc["radius"][1].get<float>();
            }
            std::vector<Vec4> palette;
            if (sc.contains("colors") && sc["colors"].is_array())
                for (auto& cj : sc["colors"]) {
                    eng::Color pc;
                    if (ParseColor(cj, pc)) palette.push_back(ToVec(pc));
                }
            // Without a readable palette entry, spots take the step's own "color", or white.
            if (palette.empty()) palette.push_back(c);
            uint32_t seed = sc.value("seed", 1u);
            for (int i = 0; i < count; ++i) {
                // A spot depends only on its index and the seed, so raising the count adds spots
                // without moving the earlier ones.
                float cx = BlockRand(uint32_t(i), 1, seed), cy = BlockRand(uint32_t(i), 2, seed);
                float rad = r0 + (r1 - r0) * BlockRand(uint32_t(i), 3, seed);
                Vec4 pc = palette[size_t(BlockHash(uint32_t(i) * 31u + seed) % palette.size())];
                // Shifted copies carry a spot across the border: one at x = 0.995 with radius 0.01
                // is drawn again at -0.005, where its right part shows at the left edge.
                for (float ox : {-1.0f, 0.0f, 1.0f})
                    for (float oy : {-1.0f, 0.0f, 1.0f}) {
                        Vec2 ctr(cx + ox, cy + oy);
                        if (ctr.x + rad < 0 || ctr.x - rad > 1 || ctr.y - rad * aspect > 1 || ctr.y + rad * aspect < 0) continue;
                        Shape(cv, ctr.x - rad, ctr.y - rad / aspect, ctr.x + rad, ctr.y + rad / aspect, pc, [&](Vec2 p) {
                            float dx = (p.x - ctr.x) / rad, dy = (p.y - ctr.y) * aspect / rad;
                            return dx * dx + dy * dy <= 1;
                        });
                    }
            }
        } else if (op.contains("blocks")) {
            PaintBlocks(cv, op["blocks"]);
        } else if (op.contains("normalMap")) {
            // Belongs after the steps that paint the heights; anything drawn later would cover the
            // encoded directions with plain colour.
            ToNormalMap(cv, op["normalMap"].is_number() ? op["normalMap"].get<float>() : 2.0f);
        } else {
            errors.push_back("painter: unknown step " + op.dump());
        }
    }
    return cv;
}

std::string EncodePng(const Canvas& c) {
    std::vector<uint8_t> bytes(c.px.size() * 4);
    // Rounds to the nearest byte, so 0.5 becomes 128 and a flat normal is stored as (128, 128,
    // 255).
    for (size_t i = 0; i < c.px.size(); ++i)
        for (int k = 0; k < 4; ++k) bytes[i * 4 + size_t(k)] = uint8_t(std::lround(std::clamp(c.px[i][k], 0.0f, 1.0f) * 255));
    std::string png;
    // The callback cannot capture, so the string travels through the context pointer and the
    // encoded data is appended to it.
    stbi_write_png_to_func(
        [](void* ctx, void* d, int size) { static_cast<std::string*>(ctx)->append(static_cast<char*>(d), size_t(size)); }, &png,
        c.width, c.height, 4, bytes.data(), c.width * 4);
    return png;
}

}  // namespace tools
