#pragma once
// FocusMoreParentObj: a focusable object with several focus points ("cameraFocuses/*"); the
// camera goes to the first one that faces the way the camera looks (within 90 degrees).
#include <vector>

#include "engine/base/Object.h"
#include "game/interactive/FocusParentObj.h"

namespace game {

class FocusMoreParentObj : public FocusParentObj {
public:
    std::vector<eng::Ref<eng::Transform>> focusePoses;  // active descendants of "cameraFocuses", depth-first

    // False at once while focused; else focuses on the facing point, or reports name + "_nofocus".
    bool InteractiveLogic() override;

    // True when the two yaws (degrees) differ by at most 90 along the shorter arc.
    static bool IsFacing(float focusYaw, float cameraYaw);

protected:
    void Awake() override;
};

}  // namespace game
