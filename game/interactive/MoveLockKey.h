#pragma once
// MoveLockKey: one tile of the MoveLock on its parent.
#include <memory>

#include "engine/math/Math.h"
#include "game/level/InteractiveBase.h"

namespace eng {
class Material;
class MeshRenderer;
class Transform;
class Tween;
}

namespace game {

class MoveLock;

class MoveLockKey : public InteractiveBase {
public:
    eng::Material* curMaterial = nullptr;  // the tile renderer's own copy
    eng::Color originColor{1, 1, 1, 1};
    eng::Ref<MoveLock> moveLock;
    int curPosIndex = 0;  // the slot it stands in

    bool InteractiveLogic() override;  // false
    // Red while picked up (and a little larger, which does not rest on colour alone).
    void SetSelect(bool isSelect);
    // Sets curPosIndex and answers a 0.5 s tween of the world position to the slot.
    std::shared_ptr<eng::Tween> DoMovePos(eng::Transform* pos, int index);

protected:
    void Awake() override;

private:
    eng::Vec3 originScale_{1};
    eng::Ref<eng::MeshRenderer> renderer_;  // keeps curMaterial valid
};

}  // namespace game
