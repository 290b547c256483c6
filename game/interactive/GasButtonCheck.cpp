/*
 * Spends the selected knob prop to show the stove's knob. Start looks up the level and the stove,
 * and a tap looks for the level again if it was still absent. Every test that can refuse comes
 * before the prop is used up.
 */
#include "game/interactive/GasButtonCheck.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/serialize/FieldIO.h"
#include "game/interactive/GasStove.h"
#include "game/interactive/MechSupport.h"
#include "game/level/LevelBaseControl.h"

namespace game {

void GasButtonCheck::Start() {
    levelControl = mech::CurLevel();
    eng::Transform* up = transform->parent();
    gasStove = up ? up->gameObject->GetComponent<GasStove>() : nullptr;
    if (!gasStove) eng::Log::Error("%s: no GasStove on the parent object", mech::Who(*this).c_str());
    mech::CheckPropId(*this, "needGamePropId", needGamePropId);
}

bool GasButtonCheck::InteractiveLogic() {
    if (!levelControl) levelControl = mech::CurLevel();
    LevelBaseControl* level = levelControl.Get();
    GasStove* stove = gasStove.Get();
    if (!level || !stove || !level->IsSelectProp(needGamePropId)) return true;
    // One knob fits; a second one stays in the player's hand.
    eng::GameObject* knob = stove->gasButton.Get();
    // The null test protects the prop: PutGasButton does nothing without a knob object, so the
    // prop would be spent with no result.
    if (!knob || knob->IsActiveSelf()) return true;
    level->UseCurProp();
    stove->PutGasButton();
    return true;
}

ENG_REGISTER_COMPONENT(GasButtonCheck, InteractiveBase, ENG_FIELD(GasButtonCheck, needGamePropId));

}  // namespace game
