#pragma once
// CanvasScaler: how big one canvas unit is on screen. With ScaleWithScreenSize the canvas is
// laid out for referenceResolution (1920x1080 landscape) and scaled to the screen:
// MatchWidthOrHeight blends the width and height ratios logarithmically (0 width, 1 height),
// Expand takes the smaller ratio so the whole reference area stays visible (4:3 to 19.5:9
// screens all show every anchored element), Shrink the larger.
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace eng {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

class CanvasScaler : public Component {
public:
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    float scaleFactor = 1;  // ConstantPixelSize only
    Vec2 referenceResolution{1920, 1080};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0;  // 0 = width, 1 = height

    float ComputeScaleFactor(Vec2 screenSize) const;
};

}  // namespace eng
