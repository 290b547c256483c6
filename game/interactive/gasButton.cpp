/*
 * Passes a tap first to the stove on the parent object and then to the RotateObj turn; without a
 * stove the knob still turns.
 */
#include "game/interactive/gasButton.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/serialize/FieldIO.h"
#include "game/interactive/GasStove.h"
#include "game/interactive/MechSupport.h"

namespace game {

void gasButton::Awake() {
    eng::Transform* up = transform->parent();
    gasStove = up ? up->gameObject->GetComponent<GasStove>() : nullptr;
    if (!gasStove) eng::Log::Error("%s: no GasStove on the parent object", mech::Who(*this).c_str());
}

bool gasButton::InteractiveLogic() {
    if (GasStove* stove = gasStove.Get()) stove->InteractGas();
    // The base result is dropped: the caller gets true whatever RotateObj answered.
    RotateObj::InteractiveLogic();
    return true;
}

ENG_REGISTER_COMPONENT(gasButton, RotateObj);

}  // namespace game
