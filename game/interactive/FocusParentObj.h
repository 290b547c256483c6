#pragma once
// FocusParentObj: a container the camera flies to ("cameraFocus"). While the camera is there,
// taps on its children reach the children; before that, a tap on a child focuses the container.
#include "engine/base/Object.h"
#include "game/level/InteractiveBase.h"

namespace eng {
class Transform;
}

namespace game {

class CameraControl;

class FocusParentObj : public InteractiveBase {
public:
    eng::Ref<eng::Transform> cameraFocusPos;  // the child "cameraFocus", found at creation
    eng::Ref<CameraControl> cameraControl;    // the level's camera rig, taken before the first frame
    bool isInteractive = false;               // the camera is focused here
    float cameraMoveTime = 0.5f;              // seconds of the flight in, set in the scene

    // Asks the level, then focuses; false while focused (the tapped child acts), else true.
    bool InteractiveLogic() override;

protected:
    void Awake() override;  // finds "cameraFocus"; overrides run this first
    void Start() override;  // SetAllSonObj, takes the camera rig; overrides run this first

    // Steps 1-4 of the tap with the current cameraFocusPos (shared with FocusMoreParentObj).
    bool FocusLogic();
};

}  // namespace game
