#pragma once
// RotateCommon: a knob or dial that turns one step per tap and reports name + "_Rotate".
#include <string>

#include "game/level/InteractiveBase.h"

namespace game {

class RotateCommon : public InteractiveBase {
public:
    float rotateAngle = 90;   // degrees per step, set in the scene; must be positive
    bool isY = false;         // turn about local Y
    bool isX = false;         // else about local X; both false: local Z
    int curIndex = 0;         // step position 0 .. totalIndex - 1; level scripts read it
    int totalIndex = 0;       // 360 / rotateAngle, truncated; computed at creation
    std::string voiceName;    // played on every tap; empty = silent

    // One step; false. A dial with rotateAngle <= 0 (or > 360) is refused with a content error.
    bool InteractiveLogic() override;

protected:
    void Awake() override;
};

}  // namespace game
