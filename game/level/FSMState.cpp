/*
 * Builds a state with the machine's animator as it is then; later changes to the machine's
 * _animator do not reach it.
 */
#include "game/level/FSMState.h"

#include "game/level/FSMBase.h"

namespace game {

FSMState::FSMState(FSMBase* fsmBase, uint16_t id, std::string name)
    : stateId(id), _name(std::move(name)), curFsmBase(fsmBase) {
    if (fsmBase) _animator = fsmBase->_animator;
}

}  // namespace game
