/*
 * Finds objects that a level script holds as movers but that a plain tap would move as well. For
 * each held MoveObj or RotateObj it follows the path a tap would take, from collider to component
 * to the level's row, and reports the first reason the tap is not refused.
 */
#include "game/app/LockCheck.h"

#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/app/ContentNote.h"
#include "game/interactive/MoveObj.h"
#include "game/interactive/RotateObj.h"
#include "game/level/LevelBaseControl.h"

namespace game {

std::vector<ContentError> LockCheck::Check(LevelBaseControl& level, const std::string& file) {
    std::vector<ContentError> out;
    const std::string who = level.ContractName();
    for (const auto& held : level.HeldObjects()) {
        // Compares the exact type, so a field held as a base or derived class is passed over.
        if (held.type != typeid(MoveObj) && held.type != typeid(RotateObj)) continue;
        eng::Transform* t = level.ResolveHeldPath(held);
        if (!t) continue;  // the contract check says so
        eng::GameObject* obj = t->gameObject;
        auto* mover = obj->GetComponent<InteractiveBase>();
        if (auto* note = obj->GetComponent<ContentNote>(); note && !note->tapWhileLocked.empty()) continue;
        bool tappable = false;
        for (eng::Collider* c : obj->GetComponents<eng::Collider>()) tappable = tappable || (c->IsEnabled() && !c->isTrigger);
        if (!mover || !tappable) continue;
        std::string why;
        // The order matters: DoInteractObjLogic really runs the row and may change the level, so
        // it comes last, only for a mover that asks the level and has a row.
        if (!mover->isNeedCallToLevel) why = "it does not ask the level (isNeedCallToLevel is false)";
        else if (!level.FindNameRule(obj->name)) why = "the level has no row for \"" + obj->name + "\"";
        else if (level.DoInteractObjLogic(obj->name)) why = "its row \"" + obj->name + "\" answers true";
        if (why.empty()) continue;
        out.push_back({file, file + ": " + t->GetPath() + ": " + who + ": a lock moves it (field " + held.field +
                                 ") but a plain tap moves it too: " + why +
                                 " (let its row answer false, or say why in a ContentNote's tapWhileLocked)"});
    }
    return out;
}

}  // namespace game
