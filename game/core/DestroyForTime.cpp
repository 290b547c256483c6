/*
 * Awake hands the whole game object to the engine's delayed destroy, so no timer is kept here.
 */
#include "game/core/DestroyForTime.h"

#include "engine/scene/GameObject.h"
#include "engine/serialize/FieldIO.h"

namespace game {

void DestroyForTime::Awake() { eng::Destroy(gameObject, destroyTime); }

ENG_REGISTER_COMPONENT(DestroyForTime, ENG_NO_BASE, ENG_FIELD(DestroyForTime, destroyTime));

}  // namespace game
