/*
 * Settles who reacts to a tap. DoInteractive recurses up the parentInteractive links first, so the
 * outermost interactive decides before the tapped object does. Those links come from the
 * serialized field or from SetAllSonObj, which hands each child to SetParent.
 */
#include "game/level/InteractiveBase.h"

#include "engine/scene/GameObject.h"
#include "engine/serialize/FieldIO.h"
#include "game/level/LevelBaseControl.h"
#include "game/level/LevelManager.h"

namespace game {

bool InteractiveBase::DoInteractive() {
    if (InteractiveBase* parent = parentInteractive.Get(); parent && parent->DoInteractive()) return true;
    // CallToLevel answers true for "go on", the reverse of DoInteractive's "taken", so a false
    // from the level ends the tap here as taken.
    if (isNeedCallToLevel && !CallToLevel()) return true;
    return InteractiveLogic();
}

bool InteractiveBase::InteractiveLogic() { return true; }

bool InteractiveBase::CallToLevel(const std::optional<std::string>& str) {
    LevelManager* manager = LevelManager::Instance();
    LevelBaseControl* level = manager ? manager->GetCurLevelControl() : nullptr;
    if (!level) {
        // No level is current (a test scene or a menu): nothing stops the object.
        eng::Log::Warning("%s: tap reported with no level controller", gameObject->name.c_str());
        return true;
    }
    return level->DoInteractObjLogic(str ? *str : gameObject->name);
}

void InteractiveBase::SetParent(InteractiveBase* parent) {
    InteractiveBase* cur = parentInteractive.Get();
    // Only one step up is compared: if a key sits in a drawer and the drawer in a room, the room
    // cannot take the key from the drawer.
    if (cur && cur->parentInteractive.Get() == parent) return;
    parentInteractive = parent;
}

void InteractiveBase::SetAllSonObj() {
    // The search can return this object too; as its own parent it would make DoInteractive recurse
    // without end.
    for (InteractiveBase* child : gameObject->GetComponentsInChildren<InteractiveBase>(false))
        if (child != this) child->SetParent(this);
}

}  // namespace game

using game::InteractiveBase;
ENG_REGISTER_COMPONENT(InteractiveBase, ENG_NO_BASE, ENG_FIELD(InteractiveBase, parentInteractive),
                       ENG_FIELD(InteractiveBase, isNeedCallToLevel));
