#pragma once
// SparkPlugBox: a gate socket. Any of the four plugs fits; only needPropId moves the door:
// plugging it in reports "<GateName>_Spark_Open", pulling it out "<GateName>_Spark_Close".
#include <string>

#include "engine/base/Object.h"
#include "game/level/InteractiveBase.h"

namespace eng {
class Transform;
}

namespace game {

class SparkPlugBox : public InteractiveBase {
public:
    eng::Ref<eng::Transform> sparkPos;  // the child "sparkPos"; the socket is full while it has a child
    std::string GateName;               // the door's name for the level script (scene)
    int needPropId = 0;                 // the plug that powers the door (scene)

    // Plugs in the selected plug; false.
    bool InteractiveLogic() override;
    // The plug `id` was pulled out of this socket.
    void PullOutSpark(int id);

protected:
    void Awake() override;
    void Start() override;
};

}  // namespace game
