#pragma once
// GasFire: the spot above the stove's flame. Holding needFirePropId there burns it (its model
// shows in the flame for 2 seconds, input blocked) and gives getPropId.
#include "engine/base/Object.h"
#include "game/level/InteractiveBase.h"

namespace eng {
class Transform;
}

namespace game {

class LevelBaseControl;

class GasFire : public InteractiveBase {
public:
    static constexpr float BURN_SECONDS = 2.0f;  // model shown, input blocked, then the new prop

    int needFirePropId = 0;                   // the prop held in the flame, set in the scene
    int getPropId = 0;                        // the prop given for it, set in the scene
    eng::Ref<eng::Transform> firePos;         // the child "firePos", found at creation
    eng::Ref<LevelBaseControl> levelControl;  // taken before the first frame

    // Burns the held prop; always true.
    bool InteractiveLogic() override;

protected:
    void Awake() override;
    void Start() override;

private:
    void GetNewProp();  // gives getPropId to the level
};

}  // namespace game
