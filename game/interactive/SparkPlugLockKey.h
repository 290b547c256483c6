#pragma once
// SparkPlugLockKey: one socket of a SparkPlugLock group.
#include "engine/base/Object.h"
#include "game/level/InteractiveBase.h"

namespace eng {
class Transform;
}

namespace game {

class SparkPlugLock;

class SparkPlugLockKey : public InteractiveBase {
public:
    int curNeedPlugId = 0;                    // the plug this socket needs (scene)
    int curSparkId = 0;                       // the plug last inserted here
    eng::Ref<eng::Transform> sparkPos;        // the child "sparkPos", found on creation
    eng::Ref<SparkPlugLock> sparkPlugLock;    // the group, set by the group on its creation

    // Plugs in the selected plug; false.
    bool InteractiveLogic() override;
    void SetData(SparkPlugLock* sparkPlugLock);
    // CurSparkId equals curNeedPlugId.
    bool IsCorrect() const;

protected:
    void Awake() override;
    void Start() override;

private:
    // curSparkId while a plug stands in sparkPos, else 0.
    int CurSparkId() const;
    void CurSparkId(int id) { curSparkId = id; }
};

}  // namespace game
