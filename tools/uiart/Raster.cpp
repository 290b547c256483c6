/*
 * Builds drawing functions and samples them at pixel centres to make an RGBA image. A shape
 * constructor captures its parameters in a closure, and combinators wrap closures in further
 * closures, so no geometry is evaluated until a Canvas pass calls the outermost one. The passes
 * turn distance into coverage and hand it to Blend, which accumulates premultiplied floats in one
 * shared buffer. Call order is therefore layer order, and Mask cuts just what was drawn before it.
 * Pixels converts the buffer to bytes for WritePng.
 */
#include "tools/uiart/Raster.h"

#include <algorithm>

#include <stb/stb_image_write.h>

namespace uiart {

namespace {
constexpr float kPi = 3.14159265358979f;
float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }
// Coverage of a pixel by the inside of a distance: one pixel of smooth edge.
float Cover(float d) { return Clamp01(0.5f - d); }
}  // namespace

// Bits above the low 24 are ignored. 0xFF8000 gives red 1, green 128/255 (about 0.5) and blue 0.
Rgba Hex(unsigned rgb, float a) {
    return {float((rgb >> 16) & 255) / 255.f, float((rgb >> 8) & 255) / 255.f, float(rgb & 255) / 255.f, a};
}

// t is not clamped here, so the gradients clamp it before calling.
Rgba Mix(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Shape Circle(P c, float r) {
    return [=](P p) { return Len(p - c) - r; };
}

Shape RoundRect(P c, P half, float radius) {
    // A radius larger than the shorter half side would fold the corners over each other, so half
    // sizes 10 and 5 with radius 8 are drawn with radius 5.
    radius = std::min({radius, half.x, half.y});
    return [=](P p) {
        float qx = std::fabs(p.x - c.x) - half.x + radius, qy = std::fabs(p.y - c.y) - half.y + radius;
        float outside = Len({std::max(qx, 0.f), std::max(qy, 0.f)});
        // The first term measures outside the inner box, the second is the negative depth within
        // it. With half 10 by 5, radius 2 and a point 13 right of centre, qx is 5 and qy is -3,
        // giving 5 + 0 - 2 = 3 outside.
        return outside + std::min(std::max(qx, qy), 0.f) - radius;
    };
}

Shape Box(float x0, float y0, float x1, float y1, float radius) {
    return RoundRect({(x0 + x1) * 0.5f, (y0 + y1) * 0.5f}, {(x1 - x0) * 0.5f, (y1 - y0) * 0.5f}, radius);
}

Shape Capsule(P a, P b, float r) {
    return [=](P p) {
        P pa = p - a, ba = b - a;
        float den = Dot(ba, ba);
        // h is the nearest position along the segment, held to its ends to round the caps. When
        // both ends coincide, h is 0 and the result is a circle.
        float h = den > 0 ? Clamp01(Dot(pa, ba) / den) : 0.f;
        return Len(pa - ba * h) - r;
    };
}

Shape Polygon(std::vector<P> v) {
    return [v = std::move(v)](P p) {
        // Too few points enclose nothing; the huge distance gives zero coverage.
        if (v.size() < 3) return 1e9f;
        // Squared distances are compared in the loop, so a single square root at the end is
        // enough.
        float d = Dot(p - v[0], p - v[0]);
        float s = 1;
        for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, i++) {
            P e = v[j] - v[i], w = p - v[i];
            float h = Clamp01(Dot(w, e) / Dot(e, e));
            P b = w - e * h;
            d = std::min(d, Dot(b, b));
            bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
            // Each edge crossed by the horizontal line through p flips the sign, so an odd count
            // means inside for either winding. Pairing >= with < counts a vertex shared by two
            // edges once.
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
        }
        return s * std::sqrt(d);
    };
}

Shape Arc(P c, float R, float t, float a0, float a1) {
    float span = a1 - a0;
    P e0 = c + P{std::cos(a0 * kPi / 180), std::sin(a0 * kPi / 180)} * R;
    P e1 = c + P{std::cos(a1 * kPi / 180), std::sin(a1 * kPi / 180)} * R;
    return [=](P p) {
        P q = p - c;
        float ang = std::atan2(q.y, q.x) * 180 / kPi;
        // Adding 720 before fmod keeps the remainder positive for ordinary start angles. For an
        // arc from 300 to 420, a point at 10 degrees gives 430, then 70, which is within the span
        // of 120. a1 must not be less than a0.
        float rel = std::fmod(ang - a0 + 720.f, 360.f);
        if (rel <= span) return std::fabs(Len(q) - R) - t;
        return std::min(Len(p - e0), Len(p - e1)) - t;
    };
}

Shape Ring(P c, float R, float t) {
    return [=](P p) { return std::fabs(Len(p - c) - R) - t; };
}

Shape Ellipse(P c, float a, float b) {
    return [=](P p) {
        P q = p - c;
        float k0 = Len({q.x / a, q.y / b}), k1 = Len({q.x / (a * a), q.y / (b * b)});
        // An estimate that is exact along the axes: with a = 20, a point 26 along x gives 6. At
        // the centre k1 is 0, so the smaller half axis is used as the depth.
        return k1 > 0 ? k0 * (k0 - 1) / k1 : -std::min(a, b);
    };
}

Shape Union(Shape a, Shape b) {
    return [=](P p) { return std::min(a(p), b(p)); };
}

Shape Union(std::vector<Shape> parts) {
    return [parts = std::move(parts)](P p) {
        // An empty list keeps this value, so it draws nothing.
        float d = 1e9f;
        for (const auto& s : parts) d = std::min(d, s(p));
        return d;
    };
}

Shape Subtract(Shape a, Shape b) {
    return [=](P p) { return std::max(a(p), -b(p)); };
}

Shape Intersect(Shape a, Shape b) {
    return [=](P p) { return std::max(a(p), b(p)); };
}

Shape Grow(Shape a, float by) {
    return [=](P p) { return a(p) - by; };
}

Shape Outline(Shape a, float halfWidth) {
    return [=](P p) { return std::fabs(a(p)) - halfWidth; };
}

Shape Move(Shape a, P by) {
    return [=](P p) { return a(p - by); };
}

Shape Turn(Shape a, P about, float degrees, float scale) {
    // The angle is negated because the sample point is turned back into the unrotated shape,
    // rather than the shape being turned.
    float c = std::cos(-degrees * kPi / 180), s = std::sin(-degrees * kPi / 180);
    return [=](P p) {
        P q = (p - about) * (1.f / scale);
        P r{q.x * c - q.y * s, q.x * s + q.y * c};
        // The distance is scaled back to drawing units, or edges would blur or harden. At scale 2
        // a circle of radius 5 sampled 12 away gives (6 - 5) * 2 = 2.
        return a(about + r) * scale;
    };
}

Shape MirrorX(Shape a, float axisX) {
    return [=](P p) { return a({2 * axisX - p.x, p.y}); };
}

Paint Solid(Rgba c) {
    return [=](P) { return c; };
}

Paint Linear(P p0, Rgba c0, P p1, Rgba c1) {
    P d = p1 - p0;
    // The floor avoids dividing by zero when both points coincide; the paint is then c0
    // throughout.
    float den = std::max(Dot(d, d), 1e-6f);
    return [=](P p) { return Mix(c0, c1, Clamp01(Dot(p - p0, d) / den)); };
}

Paint Radial(P c, float r, Rgba inner, Rgba outer) {
    return [=](P p) { return Mix(inner, outer, Clamp01(Len(p - c) / r)); };
}

Canvas::Canvas(int w, int h, float scale) : w_(w), h_(h), scale_(scale), px_(size_t(w) * size_t(h) * 4, 0.f) {}

// Source-over blending with premultiplied storage. White at half cover on an empty pixel stores
// 0.5 in all four channels; a second pass raises them to 0.75. x and y must lie on the canvas,
// which the calling loops ensure.
void Canvas::Blend(int x, int y, Rgba c, float cover) {
    float a = Clamp01(c.a * cover);
    if (a <= 0) return;
    float* d = &px_[(size_t(y) * size_t(w_) + size_t(x)) * 4];
    d[0] = c.r * a + d[0] * (1 - a);
    d[1] = c.g * a + d[1] * (1 - a);
    d[2] = c.b * a + d[2] * (1 - a);
    d[3] = a + d[3] * (1 - a);
}

void Canvas::Fill(const Shape& s, const Paint& paint, float opacity) {
    for (int y = 0; y < h_; y++)
        for (int x = 0; x < w_; x++) {
            P p = At(x, y);
            // Distances are in drawing units, so multiplying by the scale keeps the smooth edge
            // one pixel wide at any size.
            float cov = Cover(s(p) * scale_);
            if (cov > 0) Blend(x, y, paint(p), cov * opacity);
        }
}

void Canvas::Shadow(const Shape& s, P offset, float blur, Rgba c) {
    blur = std::max(blur, 0.5f);
    for (int y = 0; y < h_; y++)
        for (int x = 0; x < w_; x++) {
            P p = At(x, y);
            // Half of erfc falls smoothly from 1 deep inside through 0.5 on the edge to about 0.08
            // at one blur outside. Sampling at p - offset moves the shadow by +offset.
            float cov = 0.5f * std::erfc(s(p - offset) / blur);
            if (cov > 0.002f) Blend(x, y, c, std::min(cov, 1.f));
        }
}

void Canvas::InnerGlow(const Shape& s, float width, Rgba c) {
    for (int y = 0; y < h_; y++)
        for (int x = 0; x < w_; x++) {
            P p = At(x, y);
            float d = s(p);
            float cov = Cover(d * scale_);
            if (cov <= 0) continue;
            // t is 1 at the rim and 0 at depth width; squaring it leaves a quarter of the strength
            // halfway in.
            float t = Clamp01(1.f + d / width);
            Blend(x, y, c, cov * t * t);
        }
}

void Canvas::Bevel(const Shape& s, float width, Rgba light, Rgba dark) {
    for (int y = 0; y < h_; y++)
        for (int x = 0; x < w_; x++) {
            P p = At(x, y);
            float inside = Cover(s(p) * scale_);
            if (inside <= 0) continue;
            // The shape moved down by width leaves its upper strip uncovered, and that strip takes
            // the light. With width 5 the light is full at the top edge, half at depth 5 and gone
            // by 6.5.
            float top = inside * (1 - Clamp01(0.5f - s(p - P{0, width}) / (width * 0.6f)));
            float bottom = inside * (1 - Clamp01(0.5f - s(p + P{0, width}) / (width * 0.6f)));
            if (top > 0) Blend(x, y, light, top);
            if (bottom > 0) Blend(x, y, dark, bottom);
        }
}

void Canvas::Mask(const Shape& s) {
    for (int y = 0; y < h_; y++)
        for (int x = 0; x < w_; x++) {
            float cov = Cover(s(At(x, y)) * scale_);
            float* d = &px_[(size_t(y) * size_t(w_) + size_t(x)) * 4];
            // Scaling colour together with alpha keeps the premultiplied form, so the visible hue
            // does not change.
            for (int k = 0; k < 4; k++) d[k] *= cov;
        }
}

std::vector<unsigned char> Canvas::Pixels() const {
    std::vector<unsigned char> out(px_.size());
    for (size_t i = 0; i < px_.size(); i += 4) {
        float a = px_[i + 3];
        for (int k = 0; k < 3; k++) {
            // Dividing by alpha undoes the premultiplication; empty pixels become black instead of
            // dividing by zero.
            float v = a > 0 ? px_[i + size_t(k)] / a : 0.f;
            out[i + size_t(k)] = static_cast<unsigned char>(std::lround(Clamp01(v) * 255.f));
        }
        out[i + 3] = static_cast<unsigned char>(std::lround(Clamp01(a) * 255.f));
    }
    return out;
}

bool Canvas::WritePng(const std::string& file) const {
    auto px = Pixels();
    return stbi_write_png(file.c_str(), w_, h_, 4, px.data(), w_ * 4) != 0;
}

}  // namespace uiart
