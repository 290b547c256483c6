#pragma once
// SparkPlugLock: a group of lock sockets, solved for good once every socket holds its own
// plug; then it reports "<name>_Spark_Unlock" and its sockets accept nothing more.
#include <vector>

#include "engine/base/Object.h"
#include "engine/scene/Component.h"

namespace game {

class SparkPlugLockKey;

class SparkPlugLock : public eng::Component {
public:
    std::vector<eng::Ref<SparkPlugLockKey>> lockKeys;  // the sockets (scene); each is told its group on creation
    bool isCorrect = false;                            // solved (scene start value)

    // Solves the group when every socket holds its plug.
    void CheckCorrect();

protected:
    void Awake() override;
};

}  // namespace game
