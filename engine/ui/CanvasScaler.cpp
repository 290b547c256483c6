/*
 * Works out the screen pixels per canvas unit from the screen size and the scaler's settings,
 * without storing anything. It also registers the serialized fields of CanvasGroup, RectMask2D and
 * Mask, beside the scaler's own.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

#include "engine/serialize/FieldIO.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"

namespace eng {

ENG_ENUM_NAMES(ScaleMode, {"ConstantPixelSize", ScaleMode::ConstantPixelSize},
               {"ScaleWithScreenSize", ScaleMode::ScaleWithScreenSize})
ENG_ENUM_NAMES(ScreenMatchMode, {"MatchWidthOrHeight", ScreenMatchMode::MatchWidthOrHeight},
               {"Expand", ScreenMatchMode::Expand}, {"Shrink", ScreenMatchMode::Shrink})
ENG_REGISTER_COMPONENT(CanvasScaler, ENG_NO_BASE, ENG_FIELD(CanvasScaler, uiScaleMode), ENG_FIELD(CanvasScaler, scaleFactor),
                       ENG_FIELD(CanvasScaler, referenceResolution), ENG_FIELD(CanvasScaler, screenMatchMode),
                       ENG_FIELD(CanvasScaler, matchWidthOrHeight));
ENG_REGISTER_COMPONENT(CanvasGroup, ENG_NO_BASE, ENG_FIELD(CanvasGroup, alpha), ENG_FIELD(CanvasGroup, interactable),
                       ENG_FIELD(CanvasGroup, blocksRaycasts), ENG_FIELD(CanvasGroup, ignoreParentGroups));
ENG_REGISTER_COMPONENT(RectMask2D, ENG_NO_BASE);
ENG_REGISTER_COMPONENT(Mask, ENG_NO_BASE, ENG_FIELD(Mask, showMaskGraphic));

float CanvasScaler::ComputeScaleFactor(Vec2 screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
    // Both sizes must be positive for the divisions and logarithms below; otherwise the scale is
    // 1.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    // For a 1920x1080 reference on a 3840x1080 screen, rw is 2 and rh is 1: Expand gives 1, Shrink
    // gives 2.
    float rw = screen.x / referenceResolution.x, rh = screen.y / referenceResolution.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand: return std::min(rw, rh);
        case ScreenMatchMode::Shrink: return std::max(rw, rh);
        default: {
            float m = math::Clamp01(matchWidthOrHeight);
            // Blending logarithms lets opposite ratios cancel: 2 and 0.5 at m = 0.5 give 1, where
            // a plain average would give 1.25.
            return std::exp2(math::Lerp(std::log2(rw), std::log2(rh), m));
        }
    }
}

}  // namespace eng
