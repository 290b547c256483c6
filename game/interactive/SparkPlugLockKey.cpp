/*
 * Runs one socket of a group: a tap puts the selected plug in, notes its id and has the group test
 * itself. Once the group is solved, further taps do nothing. Whether the socket is right is worked
 * out on demand from the noted id and from what stands under sparkPos.
 */
#include "game/interactive/SparkPlugLockKey.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/serialize/FieldIO.h"
#include "game/interactive/MechSupport.h"
#include "game/interactive/SparkPlug.h"
#include "game/interactive/SparkPlugInsert.h"
#include "game/interactive/SparkPlugLock.h"

namespace game {

void SparkPlugLockKey::Awake() {
    sparkPos = transform->Find("sparkPos");
    if (!sparkPos) eng::Log::Error("%s: no child \"sparkPos\"; no plug fits", mech::Who(*this).c_str());
}

void SparkPlugLockKey::Start() {
    if (!SparkPlug::IsSparkPlugId(curNeedPlugId))
        eng::Log::Error("%s: curNeedPlugId %d is not a spark plug (34 to 37); its group can never be solved",
                        mech::Who(*this).c_str(), curNeedPlugId);
    if (!sparkPlugLock) eng::Log::Error("%s: no SparkPlugLock lists this socket", mech::Who(*this).c_str());
}

// The noted id counts only while sparkPos has a child, so a plug that leaves empties the socket
// without curSparkId being cleared.
int SparkPlugLockKey::CurSparkId() const {
    eng::Transform* pos = sparkPos.Get();
    return pos && pos->childCount() > 0 ? curSparkId : 0;
}

bool SparkPlugLockKey::IsCorrect() const { return CurSparkId() == curNeedPlugId; }

void SparkPlugLockKey::SetData(SparkPlugLock* lock) { sparkPlugLock = lock; }

bool SparkPlugLockKey::InteractiveLogic() {
    SparkPlugLock* lock = sparkPlugLock.Get();
    if (lock && lock->isCorrect) return false;
    int id = spark::InsertSelectedPlug(*this, sparkPos.Get());
    if (id == 0) return false;
    // Stored before CheckCorrect, which would otherwise judge this socket by its previous plug.
    CurSparkId(id);
    if (lock) lock->CheckCorrect();
    spark::RejoinParent(*this);
    return false;
}

ENG_REGISTER_COMPONENT(SparkPlugLockKey, InteractiveBase, ENG_FIELD(SparkPlugLockKey, curNeedPlugId));

}  // namespace game
