#pragma once
// DestroyForTime: destroys its own object destroyTime seconds after the component is created.
#include "engine/scene/Component.h"

namespace game {

class DestroyForTime : public eng::Component {
public:
    float destroyTime = 0;  // seconds

protected:
    void Awake() override;
};

}  // namespace game
