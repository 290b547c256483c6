/*
 * Answers a tap by destroying its own game object and returning true, without calling the level
 * itself.
 */
#include "game/interactive/GetItem.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/serialize/FieldIO.h"

namespace game {

bool GetItem::InteractiveLogic() {
    eng::Destroy(gameObject);
    return true;
}

ENG_REGISTER_COMPONENT(GetItem, InteractiveBase);

}  // namespace game
