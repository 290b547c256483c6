#pragma once
// FSMState: one state of a machine; its id is its position in the machine's list.
#include <cstdint>
#include <string>

#include "engine/base/Object.h"

namespace eng {
class Animator;
}

namespace game {

class FSMBase;

class FSMState {
public:
    FSMState(FSMBase* fsmBase, uint16_t stateId, std::string _name);
    virtual ~FSMState() = default;

    uint16_t stateId = 0;
    std::string _name;
    FSMBase* curFsmBase = nullptr;  // the owning machine outlives its states
    eng::Ref<eng::Animator> _animator;

    virtual void EnterFSM() {}
    virtual void ExitFSM() {}
    virtual void Update() {}
};

}  // namespace game
