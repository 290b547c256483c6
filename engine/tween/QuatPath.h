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

// A slerp from a to b without the sign flip, extrapolating outside 0..1 (overshooting
// eases). Made once per pair so that each step costs two sines.
struct QuatPath {
    Quat a{1, 0, 0, 0}, b{1, 0, 0, 0};
    float theta = 0;   // radians between a and b (as 4-vectors)
    float invSin = 0;  // 0: close enough to interpolate linearly
    QuatPath() = default;
    QuatPath(const Quat& from, const Quat& to) : a(from), b(to) {
        float d = std::clamp(glm::dot(a, b), -1.0f, 1.0f);
        if (d <= 0.9995f) {
            theta = std::acos(d);
            invSin = 1.0f / std::sin(theta);
        }
    }
    Quat At(float t) const {
        if (t == 1) return b;  // a finished turn stands exactly on its target
        if (invSin == 0) return glm::normalize(a + (b - a) * t);
        return glm::normalize(a * (std::sin((1 - t) * theta) * invSin) + b * (std::sin(t * theta) * invSin));
    }
};

inline Quat SlerpUnclamped(const Quat& a, const Quat& b, float t) { return QuatPath(a, b).At(t); }

}  // namespace eng
