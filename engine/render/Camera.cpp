/*
 * Converts points and rays between world, viewport and screen pixels, and keeps the list of
 * enabled cameras. The matrices are rebuilt from the fields and the transform on each call, so
 * nothing needs refreshing after a change. The screen conversions add the rect and target size to
 * the viewport ones, which hold the matrix math. OnEnable and OnDisable maintain the shared list
 * that main and allCameras read.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/serialize/FieldIO.h"

namespace eng {

ENG_ENUM_NAMES(CameraClearFlags, {"Skybox", CameraClearFlags::Skybox}, {"SolidColor", CameraClearFlags::SolidColor},
               {"Depth", CameraClearFlags::Depth}, {"Nothing", CameraClearFlags::Nothing})

ENG_REGISTER_COMPONENT(Camera, ENG_NO_BASE, ENG_FIELD(Camera, fieldOfView), ENG_FIELD(Camera, nearClipPlane),
                       ENG_FIELD(Camera, farClipPlane), ENG_FIELD(Camera, orthographic),
                       ENG_FIELD(Camera, orthographicSize), ENG_FIELD(Camera, backgroundColor),
                       ENG_FIELD(Camera, clearFlags), ENG_FIELD(Camera, depth), ENG_FIELD(Camera, cullingMask),
                       ENG_FIELD(Camera, rect));

namespace {
// Non-owning pointers in the order of enabling. A camera has to leave through OnDisable before it
// is destroyed, or main would follow a dangling pointer.
std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> v;
    return v;
}
}  // namespace

Camera::Camera() = default;

void Camera::OnEnable() { Enabled().push_back(this); }
void Camera::OnDisable() { std::erase(Enabled(), this); }

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> v = Enabled();
    // Sorting a copy leaves the shared list in enabling order, and the stable sort keeps that
    // order among cameras of equal depth.
    std::stable_sort(v.begin(), v.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return v;
}

Camera* Camera::main() {
    Camera* first = nullptr;
    for (Camera* c : Enabled()) {
        if (c->gameObject->tag == "MainCamera") return c;
        if (!first) first = c;
    }
    return first;
}

int Camera::pixelWidth() const {
    int w = targetTexture ? targetTexture->width : Screen::width();
    // rect.z is a fraction of the target: 1920 * 0.5 gives 960. The minimum of 1 keeps aspect and
    // the screen conversions from dividing by zero.
    return std::max(1, static_cast<int>(w * rect.z));
}
int Camera::pixelHeight() const {
    int h = targetTexture ? targetTexture->height : Screen::height();
    return std::max(1, static_cast<int>(h * rect.w));
}
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

Mat4 Camera::ProjectionMatrix() const {
    if (orthographic) {
        // With size 5 and a 16:9 view, h is 5 and w about 8.89.
        float h = orthographicSize, w = h * aspect();
        return glm::ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspective(fieldOfView * math::DEG2RAD, aspect(), nearClipPlane, farClipPlane);
}

Mat4 Camera::WorldToCameraMatrix() const {
    // Our camera looks along +Z (left-handed); GL eye space looks along -Z: flip z.
    Mat4 worldToLocal = glm::inverse(glm::translate(Mat4(1), transform->position()) * glm::mat4_cast(transform->rotation()));
    // The flip stands leftmost so that it applies last: a point 5 units ahead has local z 5 and
    // eye z -5. The transform's scale plays no part.
    return glm::scale(Mat4(1), Vec3(1, 1, -1)) * worldToLocal;
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    Vec4 clip = ProjectionMatrix() * WorldToCameraMatrix() * Vec4(world, 1);
    // Depth comes from the unprojected local position, because clip depth is not in world units.
    // Behind a perspective camera x and y come out mirrored, so check that z is positive before
    // using them.
    Vec3 local = glm::inverse(transform->rotation()) * (world - transform->position());
    float w = clip.w != 0 ? clip.w : 1e-6f;
    Vec3 ndc = Vec3(clip) / w;
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, local.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec3 v = WorldToViewportPoint(world);
    float fullW = static_cast<float>(targetTexture ? targetTexture->width : Screen::width());
    float fullH = static_cast<float>(targetTexture ? targetTexture->height : Screen::height());
    // With rect {0.5, 0, 0.5, 1} on a 1920 wide target, viewport x 0.5 gives 960 + 0.5 * 960 =
    // 1440.
    return {rect.x * fullW + v.x * pixelWidth(), rect.y * fullH + v.y * pixelHeight(), v.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 vp) const {
    Ray r = ViewportPointToRay(Vec2(vp));
    // vp.z is the distance along the camera's forward axis.
    Vec3 fwd = transform->forward();
    float cosA = glm::dot(r.direction, fwd);
    if (orthographic) return r.origin + fwd * vp.z;
    // Dividing by the cosine turns depth along forward into length along the slanted ray: depth 10
    // at 60 degrees off axis needs 20.
    return r.origin + r.direction * (vp.z / (cosA != 0 ? cosA : 1e-6f));
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    float fullW = static_cast<float>(targetTexture ? targetTexture->width : Screen::width());
    float fullH = static_cast<float>(targetTexture ? targetTexture->height : Screen::height());
    // Undoes the mapping of WorldToScreenPoint; the depth in screen.z passes through unchanged.
    Vec2 vp((screen.x - rect.x * fullW) / pixelWidth(), (screen.y - rect.y * fullH) / pixelHeight());
    return ViewportToWorldPoint(Vec3(vp, screen.z));
}

Ray Camera::ViewportPointToRay(Vec2 vp) const {
    Mat4 invVP = glm::inverse(ProjectionMatrix() * WorldToCameraMatrix());
    Vec2 ndc = vp * 2.0f - 1.0f;
    // Unprojects the same x and y on the near (-1) and far (1) clip planes; each needs its own
    // divide by w before the two can be subtracted.
    Vec4 nearP = invVP * Vec4(ndc, -1, 1);
    Vec4 farP = invVP * Vec4(ndc, 1, 1);
    Vec3 a = Vec3(nearP) / nearP.w, b = Vec3(farP) / farP.w;
    Ray r;
    r.direction = glm::normalize(b - a);
    // A perspective ray starts at the camera itself, so that a collider nearer than the near
    // plane is still hit; the direction is the same from either start.
    r.origin = orthographic ? a : transform->position();
    return r;
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
    float fullW = static_cast<float>(targetTexture ? targetTexture->width : Screen::width());
    float fullH = static_cast<float>(targetTexture ? targetTexture->height : Screen::height());
    Vec2 vp((screen.x - rect.x * fullW) / pixelWidth(), (screen.y - rect.y * fullH) / pixelHeight());
    return ViewportPointToRay(vp);
}

}  // namespace eng
