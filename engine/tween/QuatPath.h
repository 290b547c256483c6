#pragma once
// Rotating the shorter way between two orientations.
#include <cmath>

#include "engine/math/Math.h"

namespace eng {

// The quaternion to slerp to from `from` so that the turn is the shorter one (q and -q are the
// same orientation). A half turn has no shorter side; it then turns positively about the
// axis's largest component, so the same request always takes the same path.
inline Quat ShorterEnd(const Quat& from, const Quat& to) {
    Quat r = glm::conjugate(from) * to;
    if (std::fabs(r.w) < 1e-4f) {
        float ax = std::fabs(r.x), ay = std::fabs(r.y), az = std::fabs(r.z);
        float dominant = ay >= ax && ay >= az ? r.y : (ax >= az ? r.x : r.z);
        return dominant < 0 ? -to : to;
    }
    return glm::dot(from, to) < 0 ? -to : to;
}

// Slerp without the sign flip, extrapolating outside 0..1 (overshooting eases).
inline Quat SlerpUnclamped(const Quat& a, const Quat& b, float t) {
    float d = std::clamp(glm::dot(a, b), -1.0f, 1.0f);
    if (d > 0.9995f) return glm::normalize(a + (b - a) * t);
    float theta = std::acos(d);
    float s = std::sin(theta);
    return glm::normalize(a * (std::sin((1 - t) * theta) / s) + b * (std::sin(t * theta) / s));
}

}  // namespace eng
