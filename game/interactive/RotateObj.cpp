/*
 * Toggles between two local rotations, with curRotateStatus naming the end the object is heading
 * for or resting at. The status flips when a turn starts, not when it ends, so a tap in mid-turn
 * reverses the movement.
 */
#include "game/interactive/RotateObj.h"

#include "engine/scene/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/serialize/FieldIO.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "game/audio/AudioManager.h"

namespace game {

// Taken once as the closed pose; every return turn goes back to these angles.
void RotateObj::Start() { originRotate = transform->localEulerAngles(); }

void RotateObj::Interactive() { InteractiveLogic(); }

bool RotateObj::IsMoving() const { return curTween && curTween->IsActive() && !curTween->IsComplete(); }

bool RotateObj::InteractiveLogic() {
    if (curRotateStatus == RotateStatus::Oringin) {
        curRotateStatus = RotateStatus::Target;
        // The running turn is stopped first, or two tweens would write the same rotation.
        if (curTween) curTween->Kill();
        curTween = eng::tween::DOLocalRotate(transform, targetRotate, rotateTime);
        curTween->SetLink(this);
    } else if (!IsRotateOnce) {
        curRotateStatus = RotateStatus::Oringin;
        if (curTween) curTween->Kill();
        curTween = eng::tween::DOLocalRotate(transform, originRotate, rotateTime);
        curTween->SetLink(this);
    }
    // As MoveObj: the PlayVoice defaults, so it follows the music switch.
    if (!VoiceName.empty())
        if (auto* audio = AudioManager::Instance()) audio->PlayVoice(VoiceName);
    // With IsRotateOnce set, later taps start no turn but still play the voice and return true.
    return true;
}

ENG_REGISTER_COMPONENT(RotateObj, InteractiveBase, ENG_FIELD(RotateObj, targetRotate),
                       ENG_FIELD(RotateObj, rotateTime), ENG_FIELD(RotateObj, IsRotateOnce),
                       ENG_FIELD(RotateObj, VoiceName));

}  // namespace game
