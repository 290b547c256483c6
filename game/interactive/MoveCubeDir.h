#pragma once
// MoveCubeDir: an arrow button of the sliding-cube board (a child of the board object). A tap
// clicks, flashes the arrow red (and darker, for players who cannot tell red) and sends its
// direction to the board.
#include <memory>

#include "engine/base/Object.h"
#include "engine/math/Math.h"
#include "game/interactive/MoveCubeDirEnum.h"
#include "game/level/InteractiveBase.h"

namespace eng {
class Material;
class MeshRenderer;
class Tween;
}  // namespace eng

namespace game {

class MoveCubeLock;

class MoveCubeDir : public InteractiveBase {
public:
    MoveCubeDirEnum curDir = MoveCubeDirEnum::up;  // the direction it sends (scene)
    eng::Ref<MoveCubeLock> moveCubeLock;           // the board on the parent object, found on creation
    eng::Material* curMaterial = nullptr;          // its renderer's own material copy
    eng::Color oringinColor{1, 1, 1, 1};           // the material's colour on creation
    std::shared_ptr<eng::Tween> colorTween;        // the flash in progress, may be empty

    // Click, flash, send curDir to the board; false.
    bool InteractiveLogic() override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    eng::Ref<eng::MeshRenderer> curRenderer;  // the renderer the material copy belongs to
    eng::Vec3 originScale{1};
};

}  // namespace game
