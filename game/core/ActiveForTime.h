#pragma once
// ActiveForTime: switches activeObj on `time` seconds after the component is created.
#include "engine/base/Object.h"
#include "engine/scene/Component.h"

namespace eng {
class GameObject;
}

namespace game {

class ActiveForTime : public eng::Component {
public:
    float time = 0;                      // seconds
    eng::Ref<eng::GameObject> activeObj;  // the object to switch on

    void Active();

protected:
    void Awake() override;
};

}  // namespace game
