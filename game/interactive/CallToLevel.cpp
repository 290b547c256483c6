/*
 * Turns a tap into the inherited level report and ignores the answer.
 */
#include "game/interactive/CallToLevel.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/serialize/FieldIO.h"

namespace game {

bool CallToLevel::InteractiveLogic() {
    // Unqualified, CallToLevel() would name this class and build a temporary instead.
    InteractiveBase::CallToLevel();
    return false;
}

ENG_REGISTER_COMPONENT(CallToLevel, InteractiveBase);

}  // namespace game
