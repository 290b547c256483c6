#pragma once
// FuseSwitch: the fuse box's power switch; with the third fuse in and the level's consent it
// turns to targetRotateAngle (for good).
#include "engine/base/Object.h"
#include "engine/math/Math.h"
#include "game/level/InteractiveBase.h"

namespace game {

class FuseBox;

class FuseSwitch : public InteractiveBase {
public:
    static constexpr float SWITCH_SECONDS = 0.5f;

    eng::Ref<FuseBox> curFuseBox;       // on the parent object, found at creation
    eng::Vec3 targetRotateAngle{0};     // thrown local Euler angles (degrees), set in the scene

    // Throws the switch when the fuse is in and the level agrees; always true.
    bool InteractiveLogic() override;

protected:
    void Awake() override;
};

}  // namespace game
