#pragma once
// FSMPlayer: the one concrete machine; takes the animator on its own object. Its state set-up
// adds no states, so it idles until level content adds some.
#include "game/level/FSMBase.h"

namespace game {

class FSMPlayer : public FSMBase {
protected:
    void Awake() override;
    void InitFsmBase() {}
};

}  // namespace game
