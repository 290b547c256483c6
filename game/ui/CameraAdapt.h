#pragma once
// CameraAdapt: corrects a camera's vertical field of view for the screen's aspect, once at
// creation, so the horizontal extent stays close to the design.
#include "engine/scene/Component.h"

namespace eng {
class Camera;
}

namespace game {

class CameraAdapt : public eng::Component {
public:
    eng::Camera* _camera = nullptr;
    float initWidth = 1920;   // design screen, pixels
    float initHeight = 1080;

    void ResetCamera();

protected:
    void Awake() override;
};

}  // namespace game
