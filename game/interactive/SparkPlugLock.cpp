/*
 * Treats a group of sockets as one puzzle that is solved when every listed key is correct at the
 * same moment. Awake gives each key a pointer to this lock, and CheckCorrect examines the whole
 * list afresh on each call, keeping no partial progress.
 */
#include "game/interactive/SparkPlugLock.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/serialize/FieldIO.h"
#include "game/interactive/MechSupport.h"
#include "game/interactive/SparkPlugLockKey.h"
#include "game/level/LevelBaseControl.h"

namespace game {

void SparkPlugLock::Awake() {
    if (lockKeys.empty()) eng::Log::Error("%s: no lockKeys; the group can never be solved", mech::Who(*this).c_str());
    for (size_t i = 0; i < lockKeys.size(); ++i) {
        if (SparkPlugLockKey* key = lockKeys[i].Get())
            key->SetData(this);
        else
            eng::Log::Error("%s: lockKeys[%zu] names no SparkPlugLockKey; the group can never be solved",
                            mech::Who(*this).c_str(), i);
    }
}

void SparkPlugLock::CheckCorrect() {
    // An empty or broken list must not count as solved.
    if (lockKeys.empty()) return;
    for (const eng::Ref<SparkPlugLockKey>& ref : lockKeys) {
        SparkPlugLockKey* key = ref.Get();
        // One missing or wrong key ends the check, so an unset entry keeps the group unsolved.
        if (!key || !key->IsCorrect()) return;
    }
    // Set before the level is told, so its logic already sees the group as solved.
    isCorrect = true;
    eng::Log::Error("正确！！！！！！！");
    // The level is called directly because this component is registered without the
    // InteractiveBase that gives the other locks CallToLevel.
    if (LevelBaseControl* level = mech::CurLevel())
        level->DoInteractObjLogic(gameObject->name + "_Spark_Unlock");
    else
        eng::Log::Error("%s: solved with no level controller to tell", mech::Who(*this).c_str());
}

ENG_REGISTER_COMPONENT(SparkPlugLock, ENG_NO_BASE, ENG_FIELD(SparkPlugLock, lockKeys),
                       ENG_FIELD(SparkPlugLock, isCorrect));

}  // namespace game
