#pragma once
// LevelControl2: the kitchen in the dark. Its lights hang under "lignthRoot", hidden until the
// fuse switch is thrown; until then the gas cooker and the ice box only say there is no power.
#include "engine/scene/GameObject.h"
#include "game/level/LevelBaseControl.h"

namespace game {

class LevelControl2 : public LevelBaseControl {
public:
    eng::Ref<eng::GameObject> lightRootRoom1;   // "lignthRoot" below view 0

    LevelControl2();

    void InitRoom1();
    void TipFixCir();
    bool IsLightOn() const;

protected:
    void Awake() override;

private:
    bool TurnFuseSwitch();
    bool NeedPower();
};

}  // namespace game
