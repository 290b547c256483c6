#include "engine/math/Math.h"

namespace eng::math {

float Repeat360(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 360.0f) r -= 360.0f;
    return r;
}

float DeltaAngle(float a, float b) {
    float d = Repeat360(b - a);
    if (d > 180.0f) d -= 360.0f;
    return d;
}

Quat AngleAxis(float degrees, Vec3 axis) { return glm::angleAxis(degrees * DEG2RAD, glm::normalize(axis)); }

namespace {

// A turn about one axis. Right angles get exact sines and cosines so that content turned by
// 90, 180 or 270 degrees reads back exactly (sin(pi) in floats is not 0).
Quat AxisTurn(float degrees, int axis) {
    float c, s;
    float quarters = degrees / 90.0f;
    if (std::isfinite(quarters) && quarters == std::floor(quarters) && std::fabs(quarters) < 1e6f) {
        constexpr float R = 0.70710678118654752f;
        static constexpr float kCos[8] = {1, R, 0, -R, -1, -R, 0, R};  // of k * 45 degrees
        static constexpr float kSin[8] = {0, R, 1, R, 0, -R, -1, -R};
        int k = static_cast<int>(quarters) % 8;
        if (k < 0) k += 8;
        c = kCos[k];
        s = kSin[k];
    } else {
        float half = degrees * DEG2RAD * 0.5f;
        c = std::cos(half);
        s = std::sin(half);
    }
    Quat q(c, 0, 0, 0);
    if (axis == 0) q.x = s;
    else if (axis == 1) q.y = s;
    else q.z = s;
    return q;
}

// Angles within float noise of a right angle are that right angle.
float SnapRightAngle(float degrees) {
    float r = std::round(degrees / 90.0f) * 90.0f;
    return std::fabs(degrees - r) < 1e-3f ? r : degrees;
}

}  // namespace

Quat Euler(Vec3 d) { return AxisTurn(d.y, 1) * AxisTurn(d.x, 0) * AxisTurn(d.z, 2); }

Vec3 ToEuler(const Quat& qIn) {
    // Decompose R = Ry * Rx * Rz.
    Quat q = glm::normalize(qIn);
    Mat3 m = glm::mat3_cast(q);
    // m[col][row]; the element (row 1, col 2) is -sin(x).
    float sx = -m[2][1];
    sx = std::clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: put everything into y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {Repeat360(SnapRightAngle(x * RAD2DEG)), Repeat360(SnapRightAngle(y * RAD2DEG)),
            Repeat360(SnapRightAngle(z * RAD2DEG))};
}

Vec3 Forward() { return {0, 0, 1}; }
Vec3 Up() { return {0, 1, 0}; }
Vec3 Right() { return {1, 0, 0}; }

}  // namespace eng::math
