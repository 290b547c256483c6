/*
 * Finds the PasswordLock two levels up once, at creation, and from then on hands the lock keyValue
 * unchanged on each tap. The key judges nothing itself: InputPassKey decides whether the text is
 * typed, checked or ignored.
 */
#include "game/interactive/PasswordKey.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/serialize/FieldIO.h"
#include "game/audio/AudioManager.h"
#include "game/interactive/MechSupport.h"
#include "game/interactive/PasswordLock.h"

namespace game {

void PasswordKey::Awake() {
    eng::Transform* up = transform->parent();
    eng::Transform* upUp = up ? up->parent() : nullptr;
    passWordLock = upUp ? upUp->gameObject->GetComponent<PasswordLock>() : nullptr;
    if (!passWordLock) eng::Log::Error("%s: no PasswordLock on the grandparent object", mech::Who(*this).c_str());
}

bool PasswordKey::InteractiveLogic() {
    // The click comes before the lock is consulted, so a key still sounds when the display is full
    // or the lock is open.
    if (auto* audio = AudioManager::Instance())
        audio->PlayVoice(AudioManager::BUTTON, AudioType::Variable, nullptr, true, ClipType::Sound);
    if (PasswordLock* lock = passWordLock.Get()) lock->InputPassKey(keyValue);
    return true;
}

ENG_REGISTER_COMPONENT(PasswordKey, InteractiveBase, ENG_FIELD(PasswordKey, keyValue));

}  // namespace game
