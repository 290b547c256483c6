#pragma once
// HourPoint: the clock's hour hand; each tap turns it one hour (30 degrees) until the clock
// accepts the time it shows.
#include "game/level/InteractiveBase.h"

namespace game {

class HourPoint : public InteractiveBase {
public:
    float curRotateAngle = 0;   // degrees, 0 (twelve) to 330 in steps of 30
    bool haveReceive = false;   // the time was accepted; the hand stays
    float needRotateAngle = 120;  // degrees, four o'clock; fixed, not a scene value (also while hidden)

    // Turns one hour; always true.
    bool InteractiveLogic() override;
    // The hand shows the accepted time (then it is accepted for good and the level told).
    bool CheckIsTrue();

protected:
    void Awake() override;
};

}  // namespace game
