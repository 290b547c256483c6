#pragma once
// MoveObj: slides between its start position and targetPos on each tap (drawers, lids).
#include <memory>
#include <string>

#include "engine/math/Math.h"
#include "game/level/InteractiveBase.h"

namespace eng {
class Tween;
}

namespace game {

enum class MoveStatus { Oringin = 0, Target = 1 };

class MoveObj : public InteractiveBase {
public:
    eng::Vec3 oringinPos{0};                // local position at creation
    eng::Vec3 targetPos{0};                 // local position of the other end, set in the scene
    float tweenTime = 0.5f;                 // seconds per slide, set in the scene
    std::shared_ptr<eng::Tween> curTween;   // the slide running or last started
    MoveStatus curMoveStatus = MoveStatus::Oringin;
    std::string VoiceName;                  // played on every tap; empty = silent

    void MoveTarget();
    void MoveOrigin();
    // The tap reaction without the parent and level checks (level scripts open/close with it).
    void Interactive();
    // Slides to the other end; true.
    bool InteractiveLogic() override;

protected:
    void Awake() override;
};

}  // namespace game
