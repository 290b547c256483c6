#pragma once
// Camera: projection and the conversions between world, screen and viewport points. The
// math needs no GPU, so taps can be tested headless; the renderer draws with the same matrices.
// A camera looks along its local +Z; screen points are pixels from the bottom left.
#include <memory>
#include <vector>

#include "engine/math/Math.h"
#include "engine/physics/Ray.h"
#include "engine/scene/Component.h"

namespace eng {

class RenderTexture;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public Component {
public:
    Camera();
    float fieldOfView = 60;      // vertical, degrees
    float nearClipPlane = 0.1f;  // metres
    float farClipPlane = 1000;
    bool orthographic = false;
    float orthographicSize = 5;  // half height in world units
    Color backgroundColor{0.1f, 0.1f, 0.12f, 1};
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    float depth = 0;             // cameras draw in increasing depth
    int cullingMask = ~0;        // layers drawn
    Vec4 rect{0, 0, 1, 1};       // viewport x, y, w, h in 0..1
    std::shared_ptr<RenderTexture> targetTexture;

    // The first enabled camera tagged "MainCamera", else the first enabled camera.
    static Camera* main();
    static std::vector<Camera*> allCameras();  // enabled, sorted by depth

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    Mat4 ProjectionMatrix() const;    // OpenGL clip space
    Mat4 WorldToCameraMatrix() const; // view matrix into a right-handed eye space (looks down -Z)

    // z of the result is the distance in front of the camera (world units).
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // z of the input is the distance in front of the camera.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Ray ScreenPointToRay(Vec2 screen) const;
    Ray ViewportPointToRay(Vec2 viewport) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng
