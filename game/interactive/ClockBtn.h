#pragma once
// ClockBtn: the confirm button of the Clock on its parent object.
#include "engine/base/Object.h"
#include "game/level/InteractiveBase.h"

namespace game {

class Clock;

class ClockBtn : public InteractiveBase {
public:
    eng::Ref<Clock> clock;  // on the parent object, found at creation

    // Confirms the clock's time; always false.
    bool InteractiveLogic() override;

protected:
    void Awake() override;
};

}  // namespace game
