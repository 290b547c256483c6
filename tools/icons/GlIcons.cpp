/*
 * Draws models to an RGBA picture with the engine's renderer on an off-screen GL context, or
 * through RenderFramed when there is none. The constructor settles that choice once, and Render
 * follows it for every picture. The GL path measures the items' outline along the camera's axes
 * while it builds scene objects for them, then adds a camera, lights and settings, reads the
 * pixels back and destroys the objects. The world behind those objects is one global shared by the
 * file, so painters must not overlap in lifetime.
 */
#include "tools/icons/GlIcons.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "engine/platform/Application.h"
#include "engine/harness/Harness.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace tools {

using eng::Vec3;

// Matching is exact, so "GL" is refused, and out keeps its old value when the result is false.
bool ParseIconRenderer(const std::string& s, IconRenderer& out) {
    if (s == "auto") out = IconRenderer::Auto;
    else if (s == "gl") out = IconRenderer::Gl;
    else if (s == "soft") out = IconRenderer::Soft;
    else return false;
    return true;
}

namespace {
// One world for every picture of the run; objects are made and destroyed per picture.
std::unique_ptr<eng::Harness> g_harness;
}  // namespace

IconPainter::IconPainter(IconRenderer wanted, int size) : size_(size) {
    // Gl and Auto share the path below, so a request for Gl also falls back when no context can be
    // made.
    if (wanted == IconRenderer::Soft) return;
    g_harness = std::make_unique<eng::Harness>(eng::HarnessOptions{.screenWidth = size, .screenHeight = size});
    gl_ = eng::InitOffscreenGl(size, size);
    if (!gl_) {
        std::fprintf(stderr, "icons: no GL context here; drawing with the software rasteriser\n");
        g_harness.reset();
    }
}

IconPainter::~IconPainter() {
    // Reverse of the constructor's order: the context goes while the harness still exists.
    if (gl_) eng::ShutdownOffscreenGl();
    g_harness.reset();
}

Image IconPainter::Render(const std::vector<DrawItem>& items, const IconView& view) {
    return gl_ ? RenderGl(items, view) : RenderFramed(items, view);
}

Image IconPainter::RenderGl(const std::vector<DrawItem>& items, const IconView& view) {
    // The camera's axes, as RenderFramed places its eye: in front (-Z), above, to one side.
    float yaw = view.yawDegrees * eng::math::DEG2RAD, pitch = view.pitchDegrees * eng::math::DEG2RAD;
    // Yaw 0 and pitch 0 give (0, 0, -1), an eye straight in front. Pitch must stay short of ±90
    // degrees, where the cross product for right vanishes.
    Vec3 toEye(std::sin(yaw) * std::cos(pitch), std::sin(pitch), -std::cos(yaw) * std::cos(pitch));
    Vec3 fwd = -toEye;
    Vec3 right = glm::normalize(glm::cross(Vec3(0, 1, 0), fwd));
    Vec3 up = glm::cross(fwd, right);
    if (view.rollDegrees != 0) {
        float roll = view.rollDegrees * eng::math::DEG2RAD;
        // Held in r2 because the next line still needs the unturned right.
        Vec3 r2 = right * std::cos(roll) + up * std::sin(roll);
        up = up * std::cos(roll) - right * std::sin(roll);
        right = r2;
    }

    // The outline on the camera's plane decides the frame.
    float x0 = 1e30f, x1 = -1e30f, y0 = 1e30f, y1 = -1e30f, z0 = 1e30f, z1 = -1e30f;
    std::vector<eng::GameObject*> made;
    for (auto& item : items) {
        if (!item.model) continue;
        for (auto& part : item.model->parts) {
            if (!item.onlyPart.empty() && part.name != item.onlyPart) continue;
            for (auto& v : part.vertices) {
                // An orthographic view has no division by distance, so dot products with the axes
                // are already frame coordinates in world units.
                Vec3 w = Vec3(item.world * eng::Vec4(part.pivot + v.position, 1));
                x0 = std::min(x0, glm::dot(w, right)), x1 = std::max(x1, glm::dot(w, right));
                y0 = std::min(y0, glm::dot(w, up)), y1 = std::max(y1, glm::dot(w, up));
                z0 = std::min(z0, glm::dot(w, fwd)), z1 = std::max(z1, glm::dot(w, fwd));
            }
        }
        // Each item on an object of its own, its world matrix split into the transform.
        eng::GameObject* o = eng::GameObject::Create("icon_item");
        // Column lengths become the scale and the normalised columns the rotation. This needs
        // non-zero, perpendicular, unmirrored axes, since positive lengths and a quaternion can
        // express nothing else.
        Vec3 scale(glm::length(Vec3(item.world[0])), glm::length(Vec3(item.world[1])), glm::length(Vec3(item.world[2])));
        eng::Mat3 rot(Vec3(item.world[0]) / scale.x, Vec3(item.world[1]) / scale.y, Vec3(item.world[2]) / scale.z);
        o->transform()->SetLocalPosition(Vec3(item.world[3]));
        o->transform()->SetLocalRotation(glm::quat_cast(rot));
        o->transform()->SetLocalScale(scale);
        auto* r = o->AddComponent<eng::MeshRenderer>();
        r->model = item.model;
        r->part = item.onlyPart;
        r->castShadows = false;
        made.push_back(o);
    }
    Image out;
    out.Resize(view.size, view.size);
    // The bounds start inverted, so x0 > x1 means no vertex was measured; the picture stays
    // transparent.
    if (made.empty() || x0 > x1) return out;
    float extent = std::max({x1 - x0, y1 - y0, 1e-5f});
    float depth = z1 - z0;
    // Centred across the frame but placed at the nearest depth, z0. With the eye one unit before
    // it and a depth of 3, the model spans 1 to 4 and the far plane lies at 5.
    Vec3 centre = right * ((x0 + x1) * 0.5f) + up * ((y0 + y1) * 0.5f) + fwd * z0;

    eng::GameObject* camObj = eng::GameObject::Create("icon_camera");
    camObj->transform()->SetLocalPosition(centre - fwd * 1.0f);
    camObj->transform()->SetLocalRotation(glm::quatLookAtLH(fwd, up));
    auto* cam = camObj->AddComponent<eng::Camera>();
    cam->orthographic = true;
    // Half the frame's height. An extent of 2 with margin 0.08 gives 1 / 0.84, about 1.19, so the
    // model fills 84% of the frame. The margin must stay below 0.5.
    cam->orthographicSize = extent * 0.5f / (1 - 2 * view.margin);
    cam->nearClipPlane = 0.01f;
    cam->farClipPlane = 1.0f + depth + 1.0f;
    cam->backgroundColor = view.background;
    made.push_back(camObj);

    // Three-point light in camera terms, as the software rasteriser has it.
    struct L {
        Vec3 toLight;
        eng::Color color;
        float intensity;
    };
    const L lights[] = {{glm::normalize(-right * 0.7f + up * 0.9f - fwd * 0.6f), {1.0f, 0.95f, 0.86f, 1}, 1.2f},
                        {glm::normalize(right * 0.9f + up * 0.1f - fwd * 0.5f), {0.75f, 0.82f, 1.0f, 1}, 0.45f},
                        {glm::normalize(up * 0.6f + fwd * 1.0f - right * 0.2f), {1, 1, 1, 1}, 0.8f}};
    for (auto& l : lights) {
        eng::GameObject* lo = eng::GameObject::Create("icon_light");
        // A light looks away from toLight; near the vertical, world up is parallel to that
        // direction and right replaces it.
        lo->transform()->SetLocalRotation(glm::quatLookAtLH(-l.toLight, glm::abs(l.toLight.y) > 0.99f ? right : Vec3(0, 1, 0)));
        auto* light = lo->AddComponent<eng::Light>();
        light->type = eng::LightType::Directional;
        light->color = l.color;
        light->intensity = l.intensity;
        made.push_back(lo);
    }
    eng::GameObject* env = eng::GameObject::Create("icon_settings");
    env->AddComponent<eng::RenderSettings>()->ambientLight = {0.3f, 0.3f, 0.32f, 1};
    made.push_back(env);

    std::vector<uint8_t> rgba;
    // Pixels are taken only if their count matches; otherwise the zeroed picture is returned.
    if (eng::RenderToPixels(view.size, view.size, rgba) && rgba.size() == out.rgba.size()) out.rgba = std::move(rgba);
    else std::fprintf(stderr, "icons: the renderer gave no picture\n");
    for (auto* o : made) eng::DestroyImmediate(o);
    return out;
}

}  // namespace tools
