#pragma once
// Fridge: a plain close-up object; the first tap brings the camera in, then its children act.
#include "engine/base/Object.h"
#include "game/level/InteractiveBase.h"

namespace eng {
class Transform;
}

namespace game {

class CameraControl;

class Fridge : public InteractiveBase {
public:
    eng::Ref<eng::Transform> cameraFocusPos;  // the child "cameraFocus", found at creation
    eng::Ref<CameraControl> cameraControl;    // taken before the first frame
    bool isInteractive = false;               // the camera is focused here

    // False while focused, else focuses (1 s flight, the level is not asked) and answers true.
    bool InteractiveLogic() override;

protected:
    void Awake() override;
    void Start() override;
};

}  // namespace game
