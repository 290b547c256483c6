#pragma once
// PhysPassLock: a combination padlock; solved when every wheel shows its position.
#include <vector>

#include "game/level/InteractiveBase.h"

namespace game {

class PhysPassKey;

class PhysPassLock : public InteractiveBase {
public:
    std::vector<eng::Ref<PhysPassKey>> curAllPassKey;  // active wheels below, depth first
    std::vector<int> correctPassInde;                  // one position per wheel
    bool isCorrect = false;
    bool isDestroyEnd = false;  // remove the lock object once solved

    // True when this call found every wheel right (and reported "<name>_UnLock").
    bool CheckPassWord();

protected:
    void Awake() override;

private:
    bool contentBroken_ = false;
};

}  // namespace game
