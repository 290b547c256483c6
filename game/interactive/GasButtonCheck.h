#pragma once
// GasButtonCheck: the stove's empty knob socket; the knob prop fits the knob.
#include "engine/base/Object.h"
#include "game/level/InteractiveBase.h"

namespace game {

class LevelBaseControl;
class GasStove;

class GasButtonCheck : public InteractiveBase {
public:
    int needGamePropId = 0;                    // the knob prop, set in the scene
    eng::Ref<LevelBaseControl> levelControl;   // taken before the first frame
    eng::Ref<GasStove> gasStove;               // on the parent object, taken before the first frame

    // Fits the knob when the knob prop is selected; always true.
    bool InteractiveLogic() override;

protected:
    void Start() override;
};

}  // namespace game
