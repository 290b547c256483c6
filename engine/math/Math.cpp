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

Quat Euler(Vec3 d) {
    Quat qx = glm::angleAxis(d.x * DEG2RAD, Vec3(1, 0, 0));
    Quat qy = glm::angleAxis(d.y * DEG2RAD, Vec3(0, 1, 0));
    Quat qz = glm::angleAxis(d.z * DEG2RAD, Vec3(0, 0, 1));
    return qy * qx * qz;
}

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
    return {Repeat360(x * RAD2DEG), Repeat360(y * RAD2DEG), Repeat360(z * RAD2DEG)};
}

Vec3 Forward() { return {0, 0, 1}; }
Vec3 Up() { return {0, 1, 0}; }
Vec3 Right() { return {1, 0, 0}; }

}  // namespace eng::math
