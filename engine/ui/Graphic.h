#pragma once
// Graphic: the base of everything the UI draws (Image, RawImage, Text). A graphic fills its
// RectTransform's rectangle; with raycastTarget on it catches pointers over that rectangle
// (even when fully transparent, so an invisible blocker works).
#include <memory>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/Rect.h"

namespace eng {

class Canvas;
class RectTransform;
class UiMeshBuilder;

class Graphic : public Component {
public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    // The canvas this graphic draws on (nearest Canvas up the hierarchy), or null.
    Canvas* canvas() const;

    void SetAlpha(float a) { color.a = a; }
    float GetAlpha() const { return color.a; }

    // Adds this graphic's quads for its local rectangle (the builder applies group alpha and clip).
    virtual void Populate(UiMeshBuilder& mb, const Rect& rect);
    // Whether a local point of the rectangle counts as a hit (after the rectangle test).
    virtual bool IsRaycastLocationValid(Vec2) const { return true; }

protected:
    void Awake() override;
};

}  // namespace eng
