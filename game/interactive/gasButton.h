#pragma once
// gasButton: the stove's knob. Each tap flips the flame, then turns like any RotateObj; the
// two are independent, so a knob that turns once still toggles the flame.
#include "engine/base/Object.h"
#include "game/interactive/RotateObj.h"

namespace game {

class GasStove;

class gasButton : public RotateObj {
public:
    eng::Ref<GasStove> gasStove;  // on the parent object, found at creation

    bool InteractiveLogic() override;

protected:
    void Awake() override;
};

}  // namespace game
