#pragma once
// MoveCube: one block of the sliding-cube board (a child of the board object), covering one
// cell or two neighbouring cells. A tap selects or deselects it; a selected block is shown in
// selectColor and also glows brighter, so the choice does not rest on colour alone.
#include <memory>
#include <vector>

#include "engine/base/Object.h"
#include "engine/math/Math.h"
#include "game/interactive/MoveCubeDirEnum.h"
#include "game/interactive/MoveCubePos.h"
#include "game/level/InteractiveBase.h"

namespace eng {
class Material;
class MeshRenderer;
class Tween;
}  // namespace eng

namespace game {

class MoveCubeLock;

class MoveCube : public InteractiveBase {
public:
    std::vector<MoveCubePos> curMoveCubePos;   // the cells covered: one, or two neighbours (scene)
    eng::Ref<MoveCubeLock> moveCubeLock;       // the board on the parent object, found on creation
    eng::Ref<eng::MeshRenderer> curRenderer;   // shows the selection; the block's own renderer when empty
    eng::Material* curMaterial = nullptr;      // that renderer's own material copy, taken on creation
    eng::Color originMaterialColor{1, 1, 1, 1};  // the material's colour on creation
    eng::Color selectColor{1, 0.8f, 0.2f, 1};  // colour while selected (scene)
    MoveCubePos endPos;                        // target cell (row 0, column 0 unless the scene sets it)
    float selectGlow = 0.35f;                  // emissive grey added while selected (0 = none)

    // Toggles the selection; false.
    bool InteractiveLogic() override;
    void SetSelect(bool isSelect);
    bool IsStandPos(int row, int col) const;
    // Slides one cell in moveDir over 0.3 s (no checks of its own).
    void Move(MoveCubeDirEnum moveDir);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnMoveComplete(MoveCubeDirEnum moveDir);
    eng::Color originEmissive{0, 0, 0, 1};
    std::shared_ptr<eng::Tween> moveTween;
    bool isSelected = false;
};

}  // namespace game
