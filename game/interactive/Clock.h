#pragma once
// Clock: a wall clock missing its hour hand. The hand prop fits the hand ("hourPoint"); the
// button (ClockBtn) confirms the time, accepted once the hand shows its one hour.
#include "engine/base/Object.h"
#include "game/level/InteractiveBase.h"

namespace game {

class HourPoint;
class LevelBaseControl;

class Clock : public InteractiveBase {
public:
    bool isFinish = false;                    // the right time was confirmed
    eng::Ref<HourPoint> hourPoint;            // on the child "hourPoint", found at creation
    int needPropId = 0;                       // the hour hand prop, set in the scene
    eng::Ref<LevelBaseControl> levelControl;  // taken before the first frame

    // Fits the hand; true when this tap fitted it, else false.
    bool InteractiveLogic() override;
    // Confirms the time; a wrong one shows "nothing happened".
    void OnClickClockBtn();

protected:
    void Awake() override;
    void Start() override;
};

}  // namespace game
