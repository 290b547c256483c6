#pragma once
// PhysPassKey: one wheel of a PhysPassLock (on the parent, else the grandparent).
#include <memory>

#include "game/level/InteractiveBase.h"

namespace eng {
class Tween;
}

namespace game {

class PhysPassLock;

class PhysPassKey : public InteractiveBase {
public:
    int curIndex = 0;
    std::shared_ptr<eng::Tween> curTween;
    eng::Ref<PhysPassLock> curPassLock;
    bool isRotateX = false;
    bool isRotateY = false;
    float rotateAngle = 0;  // degrees of one step
    int indexMax = 0;       // 360 / rotateAngle, on creation

    bool InteractiveLogic() override;  // false

protected:
    void Awake() override;

private:
    bool broken_ = false;
};

}  // namespace game
