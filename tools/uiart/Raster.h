#pragma once
// A small vector rasteriser for the UI art: shapes are signed distance functions (pixels,
// y down, negative inside), so edges, strokes, rounded corners and soft shadows all come from
// one distance and are anti-aliased the same way.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace uiart {

struct P {
    float x = 0, y = 0;
};
inline P operator+(P a, P b) { return {a.x + b.x, a.y + b.y}; }
inline P operator-(P a, P b) { return {a.x - b.x, a.y - b.y}; }
inline P operator*(P a, float s) { return {a.x * s, a.y * s}; }
inline float Dot(P a, P b) { return a.x * b.x + a.y * b.y; }
inline float Len(P a) { return std::sqrt(Dot(a, a)); }

struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;
};
// From 0xRRGGBB and an alpha.
Rgba Hex(unsigned rgb, float a = 1.f);
Rgba Mix(Rgba a, Rgba b, float t);

using Shape = std::function<float(P)>;

// Primitives.
Shape Circle(P c, float r);
Shape RoundRect(P c, P half, float radius);
Shape Box(float x0, float y0, float x1, float y1, float radius);
Shape Capsule(P a, P b, float r);
Shape Polygon(std::vector<P> pts);
// A ring segment of radius R and half thickness t from angle a0 to a1 (degrees, clockwise
// on screen from +x), with round caps.
Shape Arc(P c, float R, float t, float a0, float a1);
Shape Ring(P c, float R, float t);
Shape Ellipse(P c, float a, float b);

// Combinators.
Shape Union(Shape a, Shape b);
Shape Union(std::vector<Shape> parts);
Shape Subtract(Shape a, Shape b);
Shape Intersect(Shape a, Shape b);
Shape Grow(Shape a, float by);
Shape Outline(Shape a, float halfWidth);
Shape Move(Shape a, P by);
// Rotates about a point (degrees) and scales about it.
Shape Turn(Shape a, P about, float degrees, float scale = 1.f);
Shape MirrorX(Shape a, float axisX);

// A paint answers the colour at a point.
using Paint = std::function<Rgba(P)>;
Paint Solid(Rgba c);
Paint Linear(P p0, Rgba c0, P p1, Rgba c1);
Paint Radial(P c, float r, Rgba inner, Rgba outer);

class Canvas {
public:
    // `scale` maps drawing units to pixels, so a layout can be drawn at another size.
    Canvas(int w, int h, float scale = 1.f);
    int width() const { return w_; }
    int height() const { return h_; }

    void Fill(const Shape& s, const Paint& paint, float opacity = 1.f);
    void Fill(const Shape& s, Rgba c) { Fill(s, Solid(c)); }
    void Stroke(const Shape& s, float width, const Paint& paint) { Fill(Outline(s, width * 0.5f), paint); }
    void Stroke(const Shape& s, float width, Rgba c) { Stroke(s, width, Solid(c)); }
    // A Gaussian-looking shadow of the shape, moved by `offset`, of spread `blur`.
    void Shadow(const Shape& s, P offset, float blur, Rgba c);
    // A glow kept inside the shape: bright at its rim, fading inwards.
    void InnerGlow(const Shape& s, float width, Rgba c);
    // Light along the upper edge and shade along the lower one: the bevel of a pressed metal.
    void Bevel(const Shape& s, float width, Rgba light, Rgba dark);

    // Keeps only what lies inside the shape.
    void Mask(const Shape& s);

    // Straight RGBA8, top row first.
    std::vector<unsigned char> Pixels() const;
    bool WritePng(const std::string& file) const;

private:
    void Blend(int x, int y, Rgba c, float cover);
    P At(int x, int y) const { return {(float(x) + 0.5f) / scale_, (float(y) + 0.5f) / scale_}; }
    int w_, h_;
    float scale_;
    std::vector<float> px_;  // premultiplied
};

}  // namespace uiart
