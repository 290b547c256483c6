/*
 * Runs the state whose list position equals curStateId; an id past the end gives null, which
 * Update and ChangeFsm skip.
 */
#include "game/level/FSMBase.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/serialize/FieldIO.h"

namespace game {

void FSMBase::AddFsmState(std::unique_ptr<FSMState> fsmState) {
    if (fsmState) fsmStates.push_back(std::move(fsmState));
}

FSMState* FSMBase::GetFsmBaseById(uint16_t stateId) const {
    return stateId < fsmStates.size() ? fsmStates[stateId].get() : nullptr;
}

// During both calls curStateId still names the old state. Changing to the current id exits that
// state and enters it again.
void FSMBase::ChangeFsm(uint16_t fsmStateId) {
    FSMState* cur = GetFsmBaseById(curStateId);
    FSMState* next = GetFsmBaseById(fsmStateId);
    if (cur) cur->ExitFSM();
    if (next) next->EnterFSM();
    curStateId = fsmStateId;
}

void FSMBase::SetAnimSpeed(float speed) {
    if (eng::Animator* a = _animator.Get()) a->speed = std::clamp(speed, -1.0f, 1.0f);
}

void FSMBase::Update() {
    if (FSMState* s = GetFsmBaseById(curStateId)) s->Update();
}

}  // namespace game

using game::FSMBase;
ENG_REGISTER_COMPONENT(FSMBase, ENG_NO_BASE);
