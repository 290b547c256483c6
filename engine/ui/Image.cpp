/*
 * Turns a sprite, or a plain colour when there is none, into quads for the mesh builder. Populate
 * sets the texture and then takes one of three paths: a plain quad, a grid of up to nine quads for
 * Sliced, or a single sprite quad. On the last path preserveAspect shrinks the rectangle first and
 * Filled then cuts both the rectangle and its texture range. A Sliced image whose sprite has no
 * borders ends up on that single quad path too.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/serialize/FieldIO.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiMesh.h"

namespace eng {

ENG_ENUM_NAMES(ImageType, {"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced}, {"Tiled", ImageType::Tiled},
               {"Filled", ImageType::Filled})
ENG_ENUM_NAMES(FillMethod, {"Horizontal", FillMethod::Horizontal}, {"Vertical", FillMethod::Vertical})
// "type" names the component in scene files, so the image kind is read as "imageType".
ENG_REGISTER_COMPONENT(Image, Graphic, ENG_FIELD(Image, sprite), ::eng::MakeField<Image>("imageType", &Image::type),
                       ENG_FIELD(Image, preserveAspect),
                       ENG_FIELD(Image, fillCenter), ENG_FIELD(Image, fillMethod), ENG_FIELD(Image, fillOrigin),
                       ENG_FIELD(Image, fillAmount));

void Image::SetNativeSize() {
    auto* rt = rectTransform();
    if (!rt || !sprite) return;
    // With both anchors at one point the element no longer stretches with its parent, so sizeDelta
    // alone is its size.
    rt->anchorMax = rt->anchorMin;
    rt->sizeDelta = sprite->pixelSize();
}

namespace {

// The sprite's texture point at a fraction (fx from the left, fy from the bottom) of it.
Vec2 UvAt(const Sprite& s, float fx, float fy) {
    Vec2 bl = s.uvBottomLeft(), tr = s.uvTopRight();
    return Vec2(bl.x + (tr.x - bl.x) * fx, bl.y + (tr.y - bl.y) * fy);
}

}  // namespace

void Image::Populate(UiMeshBuilder& mb, const Rect& rect) {
    if (!sprite) {
        mb.SetTexture(nullptr);
        if (type == ImageType::Filled) {
            float f = math::Clamp01(fillAmount);
            Rect r = rect;
            if (fillMethod == FillMethod::Horizontal) {
                // Moves the start before the width is cut, so the right edge stays put: width 200
                // at fill 0.25 moves x by 150 and leaves 50.
                if (fillOrigin == 1) r.x += r.width * (1 - f);
                r.width *= f;
            } else {
                if (fillOrigin == 1) r.y += r.height * (1 - f);
                r.height *= f;
            }
            if (f > 0) mb.Quad(r.min(), r.max(), Vec2(0, 1), Vec2(1, 0), color);
            return;
        }
        mb.Quad(rect.min(), rect.max(), Vec2(0, 1), Vec2(1, 0), color);
        return;
    }
    mb.SetTexture(sprite->texture);
    const Sprite& s = *sprite;
    Vec2 px = s.pixelSize();

    if (type == ImageType::Sliced && (s.border.x + s.border.y + s.border.z + s.border.w) > 0 && px.x > 0 && px.y > 0) {
        // Borders keep their size; shrink them evenly when the rectangle is smaller.
        float l = s.border.x, b = s.border.y, r = s.border.z, t = s.border.w;
        // Borders of 30 + 30 in a width of 40 give 40 / 60, so each border is drawn 20 wide and
        // the middle column has no width left.
        float sx = (l + r) > rect.width ? rect.width / (l + r) : 1;
        float sy = (b + t) > rect.height ? rect.height / (b + t) : 1;
        float xs[4] = {rect.xMin(), rect.xMin() + l * sx, rect.xMax() - r * sx, rect.xMax()};
        float ys[4] = {rect.yMin(), rect.yMin() + b * sy, rect.yMax() - t * sy, rect.yMax()};
        // Texture fractions come from the unshrunk borders, so a squeezed border still shows all
        // of its art.
        float fx[4] = {0, l / px.x, 1 - r / px.x, 1};
        float fy[4] = {0, b / px.y, 1 - t / px.y, 1};
        for (int j = 0; j < 3; j++)
            for (int i = 0; i < 3; i++) {
                if (i == 1 && j == 1 && !fillCenter) continue;
                // Drops columns and rows with no size, such as a zero border or a middle squeezed
                // out by the borders.
                if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
                mb.Quad(Vec2(xs[i], ys[j]), Vec2(xs[i + 1], ys[j + 1]), UvAt(s, fx[i], fy[j]), UvAt(s, fx[i + 1], fy[j + 1]),
                        color);
            }
        return;
    }

    Rect r = rect;
    if (preserveAspect && px.x > 0 && px.y > 0 && r.width > 0 && r.height > 0) {
        float spriteRatio = px.x / px.y, rectRatio = r.width / r.height;
        auto* rt = rectTransform();
        Vec2 pivot = rt ? rt->pivot : Vec2(0.5f);
        // The sprite is wider than the box, so the height gives way: a 200 x 100 sprite in a 100 x
        // 100 box becomes 50 high, and a pivot of 0.5 moves it up by half of the spare 50.
        if (spriteRatio > rectRatio) {
            float h = r.width / spriteRatio;
            r.y += (r.height - h) * pivot.y;
            r.height = h;
        } else {
            float w = r.height * spriteRatio;
            r.x += (r.width - w) * pivot.x;
            r.width = w;
        }
    }
    float f0x = 0, f1x = 1, f0y = 0, f1y = 1;
    if (type == ImageType::Filled) {
        float f = math::Clamp01(fillAmount);
        if (f <= 0) return;
        if (fillMethod == FillMethod::Horizontal) {
            if (fillOrigin == 1) {
                // The texture range is cut by the same fraction as the rectangle, so the fill
                // uncovers the sprite instead of squashing it.
                r.x += r.width * (1 - f);
                f0x = 1 - f;
            } else {
                f1x = f;
            }
            r.width *= f;
        } else {
            if (fillOrigin == 1) {
                r.y += r.height * (1 - f);
                f0y = 1 - f;
            } else {
                f1y = f;
            }
            r.height *= f;
        }
    }
    mb.Quad(r.min(), r.max(), UvAt(s, f0x, f0y), UvAt(s, f1x, f1y), color);
}

}  // namespace eng
