/*
 * Registers UiClickBlocker with the component system, naming no base class.
 */
#include "game/ui/UiClickBlocker.h"

#include "engine/serialize/FieldIO.h"

namespace game {

ENG_REGISTER_COMPONENT(UiClickBlocker, ENG_NO_BASE);

}  // namespace game
