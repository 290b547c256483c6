/*
 * Toggles an object between two local positions, choosing the direction from curMoveStatus. The
 * status flips when a slide starts, not when it ends, so a tap during a slide sends the object
 * back at once.
 */
#include "game/interactive/MoveObj.h"

#include "engine/scene/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/serialize/FieldIO.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "game/audio/AudioManager.h"

namespace game {

// The origin is not a scene field: it is wherever the object stands when this runs.
void MoveObj::Awake() { oringinPos = transform->localPosition(); }

void MoveObj::MoveTarget() {
    curMoveStatus = MoveStatus::Target;
    // Two live tweens would both write the local position, so the old one is stopped first.
    if (curTween) curTween->Kill();
    curTween = eng::tween::DOLocalMove(transform, targetPos, tweenTime);
    curTween->SetLink(this);
}

void MoveObj::MoveOrigin() {
    curMoveStatus = MoveStatus::Oringin;
    if (curTween) curTween->Kill();
    curTween = eng::tween::DOLocalMove(transform, oringinPos, tweenTime);
    curTween->SetLink(this);
}

void MoveObj::Interactive() { InteractiveLogic(); }

bool MoveObj::InteractiveLogic() {
    if (curMoveStatus == MoveStatus::Oringin)
        MoveTarget();
    else
        MoveOrigin();
    // The PlayVoice defaults on purpose: this sound follows the music switch.
    if (!VoiceName.empty())
        if (auto* audio = AudioManager::Instance()) audio->PlayVoice(VoiceName);
    return true;
}

ENG_REGISTER_COMPONENT(MoveObj, InteractiveBase, ENG_FIELD(MoveObj, targetPos), ENG_FIELD(MoveObj, tweenTime),
                       ENG_FIELD(MoveObj, VoiceName));

}  // namespace game
