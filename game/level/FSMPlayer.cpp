/*
 * Fetches the animator before the state set-up, because a state copies it when built.
 */
#include "game/level/FSMPlayer.h"

#include "engine/anim/Animator.h"
#include "engine/serialize/FieldIO.h"

namespace game {

void FSMPlayer::Awake() {
    _animator = GetComponent<eng::Animator>();
    InitFsmBase();
}

}  // namespace game

using game::FSMPlayer;
ENG_REGISTER_COMPONENT(FSMPlayer, FSMBase);
