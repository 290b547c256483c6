/*
 * Gathers the wheels below this object at creation and compares each one's curIndex with the entry
 * at the same place in correctPassInde. A wheel calls CheckPassWord when its turn ends, and
 * isCorrect then makes the wheels refuse further taps.
 */
#include "game/interactive/PhysPassLock.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/serialize/FieldIO.h"
#include "game/interactive/MechSupport.h"
#include "game/interactive/PhysPassKey.h"

namespace game {

void PhysPassLock::Awake() {
    curAllPassKey.clear();
    for (PhysPassKey* key : gameObject->GetComponentsInChildren<PhysPassKey>()) curAllPassKey.emplace_back(key);
    // Surplus entries are harmless, but too few would make CheckPassWord index past the end of the
    // list.
    if (correctPassInde.size() < curAllPassKey.size()) {
        eng::Log::Error("%s: correctPassInde has %zu entries for %zu wheels; the lock stays shut",
                        mech::Who(*this).c_str(), correctPassInde.size(), curAllPassKey.size());
        contentBroken_ = true;
    }
}

bool PhysPassLock::CheckPassWord() {
    if (contentBroken_) return false;
    for (size_t i = 0; i < curAllPassKey.size(); ++i) {
        PhysPassKey* key = curAllPassKey[i].Get();
        // A wheel that no longer exists counts as wrong, so the lock cannot be solved without it.
        if (!key || key->curIndex != correctPassInde[i]) return false;
    }
    isCorrect = true;
    if (isDestroyEnd) eng::Destroy(gameObject);  // takes effect at the end of the frame
    eng::Log::Error("密码正确！！！！！！！！！");
    // The name can still be read here because the destruction above is deferred.
    CallToLevel(gameObject->name + "_UnLock");
    return true;
}

ENG_REGISTER_COMPONENT(PhysPassLock, InteractiveBase, ENG_FIELD(PhysPassLock, correctPassInde),
                       ENG_FIELD(PhysPassLock, isCorrect), ENG_FIELD(PhysPassLock, isDestroyEnd));

}  // namespace game
