#pragma once
// RotateObj: swings between its start rotation and targetRotate on each tap (lids, doors of
// cupboards); with IsRotateOnce it stays open.
#include <memory>
#include <string>

#include "engine/math/Math.h"
#include "game/level/InteractiveBase.h"

namespace eng {
class Tween;
}

namespace game {

enum class RotateStatus { Oringin = 0, Target = 1 };

class RotateObj : public InteractiveBase {
public:
    eng::Vec3 targetRotate{0};               // opened local Euler angles (degrees), set in the scene
    float rotateTime = 0.5f;                 // seconds per turn, set in the scene
    eng::Vec3 originRotate{0};               // local Euler angles before the first frame
    std::shared_ptr<eng::Tween> curTween;    // the turn running or last started
    RotateStatus curRotateStatus = RotateStatus::Oringin;
    bool IsRotateOnce = false;               // once at the target it stays there
    std::string VoiceName;                   // played on every tap; empty = silent

    // The tap reaction without the parent and level checks.
    void Interactive();
    // True while the last turn is still running.
    bool IsMoving() const;
    bool InteractiveLogic() override;

protected:
    void Start() override;
};

}  // namespace game
