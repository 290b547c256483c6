#pragma once
// GuiZi: a cabinet with drawers. The first tap focuses the camera on it; each further tap
// pushes the drawer that is out back in and pulls the next one out.
#include <vector>

#include "engine/base/Object.h"
#include "game/level/InteractiveBase.h"

namespace eng {
class Transform;
}

namespace game {

class CameraControl;
class MoveObj;

class GuiZi : public InteractiveBase {
public:
    eng::Ref<eng::Transform> cameraFocusPos;  // the child "cameraFocus", found at creation
    eng::Ref<CameraControl> cameraControl;    // taken before the first frame
    bool isFocusCamera = false;               // the camera is focused on the cabinet
    std::vector<eng::Ref<MoveObj>> curChouTis;  // the drawers: active MoveObjs below, depth-first, at creation
    int curOutChouIndex = -1;                 // the drawer that is out; -1 = all in

    // Focus, else one drawer step; always true so the drawers never act alone.
    bool InteractiveLogic() override;

protected:
    void Awake() override;
    void Start() override;

private:
    void ChouTiLogic();
};

}  // namespace game
