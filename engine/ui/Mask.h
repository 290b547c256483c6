#pragma once
// Masks clip the graphics below them to the element's rectangle (the screen-aligned bounds
// of its corners); nested masks intersect, and pointers outside the clip miss what it hides.
// RectMask2D only clips. Mask also draws its own graphic unless showMaskGraphic is off.
#include "engine/scene/Component.h"

namespace eng {

class RectMask2D : public Component {};

class Mask : public Component {
public:
    bool showMaskGraphic = true;
};

}  // namespace eng
