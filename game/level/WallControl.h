#pragma once
// WallControl: one of a room's four walls. Down = lowered and shown at its origin; up = raised by
// moveYDis and hidden. Moves take 0.5 s; a new move stops the running one.
#include <memory>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace eng {
class Tween;
}

namespace game {

class WallControl : public eng::Component {
public:
    float moveYDisNew = 0;  // per-wall rise set in the scene; 0 keeps the default of 25

    void SetDownPos();
    void SetUpPos();
    void MoveDown();
    void MoveUp();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    eng::Vec3 originLocalPos{0};
    float moveYDis = 25;
    float upTargetY = 25;
    std::shared_ptr<eng::Tween> moveTween;
};

}  // namespace game
