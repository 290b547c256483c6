/*
 * Passes taps on the button to the Clock of the parent object, which decides whether the time is
 * right. The link is made once in Awake and not searched for again, so without a parent or its
 * Clock each tap does nothing.
 */
#include "game/interactive/ClockBtn.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/serialize/FieldIO.h"
#include "game/interactive/Clock.h"
#include "game/interactive/MechSupport.h"

namespace game {

void ClockBtn::Awake() {
    eng::Transform* up = transform->parent();
    clock = up ? up->gameObject->GetComponent<Clock>() : nullptr;
    if (!clock) eng::Log::Error("%s: no Clock on the parent object", mech::Who(*this).c_str());
}

bool ClockBtn::InteractiveLogic() {
    if (Clock* c = clock.Get()) c->OnClickClockBtn();
    return false;
}

ENG_REGISTER_COMPONENT(ClockBtn, InteractiveBase);

}  // namespace game
