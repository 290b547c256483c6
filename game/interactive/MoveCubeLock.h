#pragma once
// MoveCubeLock: the sliding-cube board. Cells are marker children of "poses" named
// "pos<row><col>"; a missing marker is a wall. Blocks (MoveCube) are selected by taps and
// moved one cell by the arrows (MoveCubeDir); the board reports "<name>_MoveCubeUnlock" to the
// level once a one-cell block comes to rest on its target cell.
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "game/interactive/MoveCubeDirEnum.h"
#include "game/interactive/MoveCubePos.h"

namespace eng {
class Transform;
}

namespace game {

class MoveCube;
class MoveCubeDir;

class MoveCubeLock : public eng::Component {
public:
    eng::Ref<eng::Transform> posRoot;          // the child "poses", found on creation
    eng::Ref<MoveCube> curSelectCube;          // the selected block; starts empty
    std::vector<eng::Ref<MoveCube>> curAllCube;  // the active blocks below the board, on creation
    bool isMoving = false;                     // a block is sliding
    bool isFinish = false;                     // solved for good

    // Deselects the old block, stores the new one (may be null) and selects it.
    void SetSelectCube(MoveCube* moveCube);
    // One arrow press: moves the selected block when it can; ignored while sliding or solved.
    void InputDir(MoveCubeDir* moveCubeDir);
    void InputDir(MoveCubeDirEnum dir);
    // Whether the selected block may move one cell in moveDir (false with none selected).
    bool IsCanMove(MoveCubeDirEnum moveDir);
    // True when a block other than the selected one covers (raw, col).
    bool IsStandPos(int raw, int col);
    // World position of the marker "pos<raw><col>"; the board's own position (and a content
    // error) when the marker is missing.
    eng::Vec3 GetPos(int raw, int col);
    eng::Vec3 GetPosByDir(int raw, int col, MoveCubeDirEnum dirEnum);
    // A new array: every cell shifted one step in dir.
    std::vector<MoveCubePos> GetMovePosByDir(const std::vector<MoveCubePos>& moveCubePos, MoveCubeDirEnum dir);
    void SetIsMoving(bool isMoving);
    // Solved: sets isFinish and reports "<name>_MoveCubeUnlock" to the level.
    void SetFinish();

    // Whether the marker "pos<raw><col>" exists under "poses".
    bool HasPos(int raw, int col);
    // The cell shifted one step in dir.
    static MoveCubePos ShiftPos(const MoveCubePos& pos, MoveCubeDirEnum dir);

protected:
    void Awake() override;

private:
    eng::Transform* FindPos(int raw, int col);
};

}  // namespace game
