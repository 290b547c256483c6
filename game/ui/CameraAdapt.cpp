/*
 * Multiplies a camera's field of view by the design aspect over the screen's aspect.
 */
#include "game/ui/CameraAdapt.h"

#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/serialize/FieldIO.h"

namespace game {

void CameraAdapt::Awake() {
    _camera = GetComponent<eng::Camera>();
    ResetCamera();
}

void CameraAdapt::ResetCamera() {
    if (!_camera) {
        eng::Log::Error("CameraAdapt on \"%s\": no camera", gameObject->name.c_str());
        return;
    }
    float w = static_cast<float>(eng::Screen::width());
    float h = static_cast<float>(eng::Screen::height());
    if (w <= 0 || h <= 0 || initWidth <= 0 || initHeight <= 0) return;
    // With the default design size, a 4:3 screen gives 1.778 / 1.333, so 60 becomes 80. The
    // current value is an input, so each further call multiplies it again.
    _camera->fieldOfView = (initWidth / initHeight) / (w / h) * _camera->fieldOfView;
}

ENG_REGISTER_COMPONENT(CameraAdapt, ENG_NO_BASE, ENG_FIELD(CameraAdapt, initWidth), ENG_FIELD(CameraAdapt, initHeight));

}  // namespace game
