/*
 * Sizes an image's rectangle from the pixel size of its sprite. SetSprite stores the picture and
 * runs DoAdapt, which writes the pixel size into sizeDelta and then scales it through SetWidth or
 * SetHeight. Both take the ratio from the current sizeDelta, so the pixel size has to be written
 * first.
 */
#include "game/ui/AspectRatioTool.h"

#include "engine/base/Log.h"
#include "engine/serialize/FieldIO.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"

namespace game {

void AspectRatioTool::Awake() { FindParts(); }

// Looks up only the parts not found yet, so a call that comes before Awake finds them itself.
bool AspectRatioTool::FindParts() {
    if (!curRectTrans) curRectTrans = eng::RectTransform::Of(gameObject);
    if (!curImage) curImage = GetComponent<eng::Image>();
    if (!curRectTrans || !curImage) {
        eng::Log::Error("AspectRatioTool on \"%s\": needs an image and its rectangle", gameObject->name.c_str());
        return false;
    }
    return true;
}

void AspectRatioTool::SetSprite(std::shared_ptr<eng::Sprite> sprite) {
    if (!FindParts()) return;
    curImage->sprite = std::move(sprite);
    DoAdapt();
}

void AspectRatioTool::DoAdapt() {
    if (!FindParts()) return;
    if (!curImage->sprite) return;  // no picture: keep the box as it is
    eng::Vec2 size = curImage->sprite->pixelSize();
    if (size.x <= 0 || size.y <= 0) {
        eng::Log::Error("AspectRatioTool on \"%s\": picture has no size", gameObject->name.c_str());
        return;
    }
    curRectTrans->sizeDelta = size;
    if (size.x > size.y) SetWidth(maxWidth);
    else SetHeight(maxHeight);
    // In a box that is not square the other side may still be too long: fit inside both.
    eng::Vec2 fitted = curRectTrans->sizeDelta;
    // With limits of 100 by 50, a 200 by 150 picture first becomes 100 by 75; 75 is over 50, so
    // SetHeight brings it to about 66.7 by 50. A limit of 0 or less is not checked here.
    if (maxHeight > 0 && fitted.y > maxHeight) SetHeight(maxHeight);
    else if (maxWidth > 0 && fitted.x > maxWidth) SetWidth(maxWidth);
}

void AspectRatioTool::SetWidth(float width) {
    if (!FindParts()) return;
    eng::Vec2 cur = curRectTrans->sizeDelta;
    // The ratio divides by the height, so a flat rectangle is left as it is.
    if (cur.y <= 0) return;
    widthHeightRatio = cur.x / cur.y;
    curRectTrans->sizeDelta = eng::Vec2(width, width / widthHeightRatio);
}

void AspectRatioTool::SetHeight(float height) {
    if (!FindParts()) return;
    eng::Vec2 cur = curRectTrans->sizeDelta;
    if (cur.y <= 0) return;
    widthHeightRatio = cur.x / cur.y;
    curRectTrans->sizeDelta = eng::Vec2(widthHeightRatio * height, height);
}

ENG_REGISTER_COMPONENT(AspectRatioTool, ENG_NO_BASE, ENG_FIELD(AspectRatioTool, maxWidth),
                       ENG_FIELD(AspectRatioTool, maxHeight));

}  // namespace game
