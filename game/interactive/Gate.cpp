/*
 * Turns a door between two poses: the closed one captured from the scene and the open one given by
 * targetRotate. InteractiveLogic decides what a tap means, and the Set* methods do the turning, by
 * tween or at once. Each of them calls TakeOrigin and KillTween before it turns the door, so the
 * closed pose is recorded first and no earlier swing works against the new one.
 */
#include "game/interactive/Gate.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/serialize/FieldIO.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "game/audio/AudioManager.h"
#include "game/data/DialogDataConst.h"
#include "game/data/GamePropDatamanager.h"
#include "game/level/LevelBaseControl.h"
#include "game/level/LevelManager.h"

namespace game {

namespace {
constexpr float GATE_TWEEN_TIME = 0.5f;  // seconds to swing open or closed
}

void Gate::Start() {
    auto* manager = LevelManager::Instance();
    curLevelControl = manager ? manager->GetCurLevelControl() : nullptr;
    if (needPropId != 0) {
        auto* props = GamePropDatamanager::Instance();
        if (props && !props->GetDataById(needPropId))
            eng::Log::Error("Gate %s: key prop %d is not in the prop table; the door can never open by key",
                            transform->GetPath().c_str(), needPropId);
    }
    // Must come before SetOpenDirect, which would otherwise overwrite the closed pose. If a Set*
    // call ran earlier this does nothing, because the present rotation may already be an open one.
    TakeOrigin();
    // A door that is open by now jumps to targetRotate and reports "_Open_Gate" to the level, just
    // as a later opening does.
    if (isOpen) SetOpenDirect();
}

void Gate::OnDestroy() { KillTween(); }

void Gate::TakeOrigin() {
    if (originTaken) return;
    originTaken = true;
    // Both forms are kept because SetCloseDirect restores the quaternion while the closing tween
    // takes Euler angles.
    originRotation = transform->localRotation();
    originAngles = transform->localEulerAngles();
}

void Gate::KillTween() {
    if (curTween) curTween->Kill();
    curTween.reset();
}

void Gate::PlaySound(const char* name) {
    if (auto* audio = AudioManager::Instance())
        audio->PlayVoice(name, AudioType::Variable, nullptr, false, ClipType::Sound);
}

bool Gate::InteractiveLogic() {
    if (isOpen) {
        // The message is built from the object's name, so renaming the object in the scene changes
        // what the level receives.
        InteractiveBase::CallToLevel(gameObject->name + "_In_Gate");
        return true;
    }
    if (!curLevelControl) {
        auto* manager = LevelManager::Instance();
        curLevelControl = manager ? manager->GetCurLevelControl() : nullptr;
    }
    LevelBaseControl* level = curLevelControl.Get();
    // The keyless case comes first, so such a door opens even with no level; a locked one needs
    // the level to ask which prop is selected.
    if (needPropId == 0) {
        SetOpen();
    } else if (level && level->IsSelectProp(needPropId)) {
        level->UseCurProp();
        SetOpen();
    } else if (level) {
        level->ShowDialog(DialogDataConst::door_is_locked);
    } else {
        eng::Log::Error("Gate %s: locked and no level controller to tell the player", transform->GetPath().c_str());
    }
    return true;
}

void Gate::SetOpen() {
    TakeOrigin();
    InteractiveBase::CallToLevel(gameObject->name + "_Open_Gate");
    KillTween();
    curTween = eng::tween::DOLocalRotate(transform, targetRotate, GATE_TWEEN_TIME);
    curTween->SetLink(this);
    // Set while the door is still swinging, so a second tap within the 0.5 seconds already counts
    // as walking through.
    isOpen = true;
    PlaySound(AudioManager::OPEN_GATE);
}

void Gate::SetClose() {
    TakeOrigin();
    KillTween();
    curTween = eng::tween::DOLocalRotate(transform, originAngles, GATE_TWEEN_TIME);
    curTween->SetLink(this);
    isOpen = false;
    PlaySound(AudioManager::CLOSE_DOOR);
}

void Gate::SetOpenDirect() {
    TakeOrigin();
    InteractiveBase::CallToLevel(gameObject->name + "_Open_Gate");
    KillTween();
    transform->SetLocalEulerAngles(targetRotate);
    isOpen = true;
}

void Gate::SetCloseDirect() {
    TakeOrigin();
    KillTween();
    transform->SetLocalRotation(originRotation);
    isOpen = false;
}

ENG_REGISTER_COMPONENT(Gate, InteractiveBase, ENG_FIELD(Gate, isOpen), ENG_FIELD(Gate, needPropId),
                       ENG_FIELD(Gate, targetRotate));

}  // namespace game
