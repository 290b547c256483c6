/*
 * Turns the switch once the parent's FuseBox reports the fuse in and CallToLevel returns true; a
 * refused tap also returns true.
 */
#include "game/interactive/FuseSwitch.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/serialize/FieldIO.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/interactive/FuseBox.h"
#include "game/interactive/MechSupport.h"

namespace game {

void FuseSwitch::Awake() {
    eng::Transform* up = transform->parent();
    curFuseBox = up ? up->gameObject->GetComponent<FuseBox>() : nullptr;
    if (!curFuseBox) eng::Log::Error("%s: no FuseBox on the parent object", mech::Who(*this).c_str());
}

bool FuseSwitch::InteractiveLogic() {
    FuseBox* box = curFuseBox.Get();
    // The fuse is tested before the level is called, so a tap without the fuse sends the level
    // nothing.
    if (!box || !box->IsOnFuse()) return true;
    if (!CallToLevel()) return true;
    // Without this, a repeated tap could leave two rotation tweens working on the same transform.
    eng::Tweens::Kill(transform);
    eng::tween::DOLocalRotate(transform, targetRotateAngle, SWITCH_SECONDS)->SetLink(this);
    return true;
}

ENG_REGISTER_COMPONENT(FuseSwitch, InteractiveBase, ENG_FIELD(FuseSwitch, targetRotateAngle));

}  // namespace game
