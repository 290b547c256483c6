#pragma once
// ArrowLockKey: one direction button of the ArrowLock on its parent; clicks, enters and flashes.
#include <memory>

#include "engine/math/Math.h"
#include "game/interactive/ArrowLock.h"
#include "game/level/InteractiveBase.h"

namespace eng {
class Material;
class MeshRenderer;
class Tween;
}

namespace game {

class ArrowLockKey : public InteractiveBase {
public:
    ArrowDirEnum curDir = ArrowDirEnum::up;
    eng::Ref<ArrowLock> arrowLock;
    eng::Material* curMaterial = nullptr;  // the button renderer's own copy
    eng::Color oringinColor{1, 1, 1, 1};
    std::shared_ptr<eng::Tween> colorTween;

    bool InteractiveLogic() override;  // false

protected:
    void Awake() override;

private:
    eng::Vec3 originScale_{1};  // the flash also dips the button, for players who miss the red
    eng::Ref<eng::MeshRenderer> renderer_;  // keeps curMaterial valid
};

}  // namespace game
