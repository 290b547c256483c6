#pragma once
// CardLock: a card reader that reports every tap to the level script by name.
#include "game/level/InteractiveBase.h"

namespace game {

class CardLock : public InteractiveBase {
public:
    // The current level controller's DoInteractObjLogic(name); the answer is ignored; true.
    bool InteractiveLogic() override;
};

}  // namespace game
