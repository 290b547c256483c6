#pragma once
// Easing curves: map the linear progress of one pass (0..1) to the eased progress.
// Back and elastic curves leave 0..1 on the way (overshoot); every curve starts at 0 and ends at 1.
namespace eng {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,  // the default of value tweens
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    OutBounce,
    OutElastic,
};

float EaseValue(Ease ease, float t);

}  // namespace eng
