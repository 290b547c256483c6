/*
 * Awake schedules Active through Invoke, and activeObj is looked up only when the delay ends, so a
 * target destroyed while waiting gives an error log instead of a call on a dead object.
 */
#include "game/core/ActiveForTime.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/serialize/FieldIO.h"

namespace game {

void ActiveForTime::Awake() {
    Invoke([this] { Active(); }, time);
}

void ActiveForTime::Active() {
    if (auto* obj = activeObj.Get())
        obj->SetActive(true);
    else
        eng::Log::Error("ActiveForTime on '%s': activeObj is not set or was destroyed", gameObject->name.c_str());
}

ENG_REGISTER_COMPONENT(ActiveForTime, ENG_NO_BASE, ENG_FIELD(ActiveForTime, time), ENG_FIELD(ActiveForTime, activeObj));

}  // namespace game
