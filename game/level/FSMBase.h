#pragma once
// FSMBase: a small state machine for an animated object. Runs the current state every frame
// and switches states with exit and enter calls.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "game/level/FSMState.h"

namespace game {

class FSMBase : public eng::Component {
public:
    uint16_t curStateId = 0;
    std::vector<std::unique_ptr<FSMState>> fsmStates;
    eng::Ref<eng::Animator> _animator;

    // States go in id order, starting at 0.
    void AddFsmState(std::unique_ptr<FSMState> fsmState);
    FSMState* GetFsmBaseById(uint16_t stateId) const;
    void ChangeFsm(uint16_t fsmStateId);
    // Clamped to -1..1.
    void SetAnimSpeed(float speed);

protected:
    void Update() override;
};

}  // namespace game
