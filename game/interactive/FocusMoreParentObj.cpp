/*
 * Chooses a focus point by the camera's heading and leaves the flight to the base class. Awake
 * gathers the candidates; a tap compares their yaw with the camera's, stores the first match in
 * cameraFocusPos and calls FocusLogic, which reads that field. When none matches, the level gets a
 * separate report instead.
 */
#include "game/interactive/FocusMoreParentObj.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/serialize/FieldIO.h"
#include "game/level/CameraControl.h"
#include "game/level/LevelBaseControl.h"
#include "game/level/LevelManager.h"

namespace game {

namespace {
// Each child comes before its own descendants, and an inactive child hides its whole subtree. This
// order matters, because a tap takes the first point that fits, not the closest in angle.
void CollectActive(eng::Transform* t, std::vector<eng::Ref<eng::Transform>>& out) {
    for (int i = 0; i < t->childCount(); ++i) {
        eng::Transform* child = t->GetChild(i);
        if (!child->gameObject->IsActiveSelf()) continue;
        out.emplace_back(child);
        CollectActive(child, out);
    }
}

// Maps any yaw into the range above -180 up to 180. For example 270 becomes -90, and -270 goes
// through 90 and stays 90; fmod keeps the sign, hence the added 360.
float Signed(float yaw) {
    yaw = std::fmod(yaw, 360.0f);
    if (yaw < 0) yaw += 360.0f;
    return yaw > 180.0f ? yaw - 360.0f : yaw;
}
}  // namespace

void FocusMoreParentObj::Awake() {
    FocusParentObj::Awake();
    focusePoses.clear();
    if (eng::Transform* root = transform->Find("cameraFocuses")) CollectActive(root, focusePoses);
    if (focusePoses.empty())
        eng::Log::Error("FocusMoreParentObj %s: no active focus point under \"cameraFocuses\"",
                        transform->GetPath().c_str());
}

bool FocusMoreParentObj::IsFacing(float focusYaw, float cameraYaw) {
    // Readback of Euler angles is not exact; a point meant to be at 90 degrees still counts.
    constexpr float SLACK = 1e-3f;
    float a = Signed(focusYaw), b = Signed(cameraYaw);
    // The three sums cover both ways across the 180 degree seam and the plain difference. For
    // focus 170 and camera -170 the plain difference is 340, but the second sum is 190 - 170 = 20,
    // so they face.
    return a + (360 - b) <= 90 + SLACK || (360 - a) + b <= 90 + SLACK || std::fabs(b - a) <= 90 + SLACK;
}

bool FocusMoreParentObj::InteractiveLogic() {
    // Tested before the yaw search, so a tap while focused cannot change cameraFocusPos or send
    // the "_nofocus" report.
    if (isInteractive) return false;
    if (!cameraControl) {
        auto* manager = LevelManager::Instance();
        auto* level = manager ? manager->GetCurLevelControl() : nullptr;
        cameraControl = level ? level->GetCameraControl() : nullptr;
    }
    eng::Camera* camera = cameraControl ? cameraControl->_camera.Get() : nullptr;
    if (!camera) {
        eng::Log::Error("FocusMoreParentObj %s: no level camera; cannot focus", transform->GetPath().c_str());
        return true;
    }
    float cameraYaw = camera->transform->eulerAngles().y;
    for (auto& pos : focusePoses) {
        if (!pos || !IsFacing(pos->eulerAngles().y, cameraYaw)) continue;
        cameraFocusPos = pos;
        return FocusLogic();
    }
    InteractiveBase::CallToLevel(gameObject->name + "_nofocus");
    return true;
}

ENG_REGISTER_COMPONENT(FocusMoreParentObj, FocusParentObj);

}  // namespace game
