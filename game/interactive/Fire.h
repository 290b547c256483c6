#pragma once
// Fire: a fire place lit with one prop (fireNeedObjId); once it burns, a second prop
// (canFireObjId) can be burned in it and the level is told the fire's name.
#include "engine/base/Object.h"
#include "game/level/InteractiveBase.h"

namespace eng {
class GameObject;
}

namespace game {

class LevelBaseControl;

class Fire : public InteractiveBase {
public:
    int fireNeedObjId = 0;                 // the prop that lights it, set in the scene
    int canFireObjId = 0;                  // the prop that can be burned once lit, set in the scene
    bool haveFired = false;                // the fire burns
    eng::Ref<LevelBaseControl> curLevel;   // taken before the first frame
    eng::Ref<eng::GameObject> fireEffect;  // the child "fireEff", hidden until lit

    // Lights the fire or burns a prop; always true.
    bool InteractiveLogic() override;

protected:
    void Start() override;
};

}  // namespace game
