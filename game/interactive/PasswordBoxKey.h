#pragma once
// PasswordBoxKey: one wheel of a PasswordBox (the box sits on the wheel's grandparent). Each
// accepted tap turns it one step.
#include <memory>

#include "game/level/InteractiveBase.h"

namespace eng {
class Tween;
}

namespace game {

class PasswordBox;

class PasswordBoxKey : public InteractiveBase {
public:
    float rotateAngle = 0;      // degrees of one step; the sign sets the sense
    int curRotateIndex = 0;     // the position shown, 0 .. rotateTotalIndex
    int rotateTotalIndex = 0;   // 360 / |rotateAngle| - 1, on creation
    std::shared_ptr<eng::Tween> curTween;
    eng::Ref<PasswordBox> curPasswordBox;
    bool isNoTween = false;     // turn at once
    bool isX = false;
    bool isY = false;           // axis: X, Y, or Z when neither

    bool InteractiveLogic() override;  // false

protected:
    void Awake() override;

private:
    bool broken_ = false;  // a step angle that cannot make a wheel
};

}  // namespace game
