#pragma once
// The sprites of the UI atlases: each knows its atlas, name, size, 9-slice border and how it
// is drawn. One palette and a few shared finishes keep every picture in the same style.
#include <functional>
#include <string>
#include <vector>

#include "tools/uiart/Raster.h"

namespace uiart {

struct SpriteArt {
    std::string atlas;
    std::string name;
    int width = 0, height = 0;
    int border[4] = {0, 0, 0, 0};  // left, bottom, right, top, in pixels
    float scale = 1.f;             // drawing units to pixels
    std::function<void(Canvas&)> draw;
};

std::vector<SpriteArt> CommonSprites();
std::vector<SpriteArt> GuideSprites();

namespace pal {
inline Rgba Ink(float a = 1) { return Hex(0x0E0C0B, a); }  // outlines and shadows
inline Rgba Coal0(float a = 1) { return Hex(0x171513, a); }
inline Rgba Coal1(float a = 1) { return Hex(0x221F1C, a); }
inline Rgba Coal2(float a = 1) { return Hex(0x2E2A26, a); }
inline Rgba Coal3(float a = 1) { return Hex(0x403A34, a); }
inline Rgba BrassLight(float a = 1) { return Hex(0xF4D08A, a); }
inline Rgba Brass(float a = 1) { return Hex(0xCB9A4C, a); }
inline Rgba BrassDark(float a = 1) { return Hex(0x7C5825, a); }
inline Rgba Amber(float a = 1) { return Hex(0xF5AE3D, a); }
inline Rgba Ivory(float a = 1) { return Hex(0xF4EDE0, a); }
inline Rgba IvoryShade(float a = 1) { return Hex(0xD9CDB8, a); }
inline Rgba Muted(float a = 1) { return Hex(0x8D857B, a); }
inline Rgba Rust(float a = 1) { return Hex(0xD45A3F, a); }
}  // namespace pal

// Shared finishes.
Paint BrassPaint(float y0, float y1);          // polished brass, light at the top
Paint IvoryPaint(float y0, float y1);          // off-white glyph face
Paint CoalPaint(float y0, float y1, float lift = 0);  // panel body
// An icon glyph: soft dark shadow under an ivory face, with an optional brass part on top.
void Glyph(Canvas& c, const Shape& face, const Shape* brass = nullptr, float y0 = 16, float y1 = 112);
// A pointing hand whose index fingertip is at `tip`, the finger turned by `degrees` from
// straight up, drawn ivory with a dark outline and shadow.
void PointingHand(Canvas& c, P tip, float degrees, float scale = 1.f);
// A dashed arc with an arrow head at its end.
void DashedArcArrow(Canvas& c, P centre, float R, float a0, float a1, float width, Rgba colour);
Shape ArrowHead(P tip, P dir, float length, float halfWidth);
Shape Star(P c, float outer, float inner, int points, float degrees = -90);
Shape Sparkle(P c, float r);

}  // namespace uiart
