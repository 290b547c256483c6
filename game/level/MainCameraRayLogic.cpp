/*
 * Holds back tap picking while the camera rig is being turned, so that a drag to look around does
 * not also tap an object. Both input methods check the rig, then defer to CameraRayLogic.
 */
#include "game/level/MainCameraRayLogic.h"

#include "engine/scene/Transform.h"
#include "engine/serialize/FieldIO.h"
#include "game/level/CameraControl.h"

namespace game {

void MainCameraRayLogic::Awake() {
    CameraRayLogic::Awake();
    eng::Transform* up1 = transform->parent();
    eng::Transform* up2 = up1 ? up1->parent() : nullptr;
    if (up2) cameraControl = up2->GetComponent<CameraControl>();
    if (!cameraControl) eng::Log::Error("%s: MainCameraRayLogic needs a CameraControl two levels up", transform->GetPath().c_str());
}

void MainCameraRayLogic::TouchInput() {
    // Without a rig the test fails and picking goes on as in the base class.
    if (CameraControl* cc = cameraControl.Get(); cc && cc->isRotateCamera) return;
    CameraRayLogic::TouchInput();
}

void MainCameraRayLogic::MouseInput() {
    if (CameraControl* cc = cameraControl.Get(); cc && cc->isRotateCamera) return;
    CameraRayLogic::MouseInput();
}

}  // namespace game

using game::MainCameraRayLogic;
ENG_REGISTER_COMPONENT(MainCameraRayLogic, CameraRayLogic);
