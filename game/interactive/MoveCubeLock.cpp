/*
 * Decides whether the selected block may slide and holds the state that blocks and arrows share.
 * An arrow press enters through InputDir, which has IsCanMove test the shifted cells against the
 * markers and the other blocks, then calls Move on the block. The board does not write a block's
 * cells itself. SetIsMoving raises the flag that holds back further presses during a slide, and
 * SetFinish closes the board for good.
 */
#include "game/interactive/MoveCubeLock.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/interactive/MechSupport.h"
#include "game/interactive/MoveCube.h"
#include "game/interactive/MoveCubeDir.h"
#include "game/level/LevelBaseControl.h"

namespace game {

void MoveCubeLock::Awake() {
    posRoot = transform->Find("poses");
    if (!posRoot) eng::Log::Error("%s: no child \"poses\"; no block can move", mech::Who(*this).c_str());
    curAllCube.clear();
    for (MoveCube* cube : gameObject->GetComponentsInChildren<MoveCube>(false)) curAllCube.emplace_back(cube);
}

// The old block is deselected first, so passing the block that is already selected leaves it
// selected. Null just clears the selection.
void MoveCubeLock::SetSelectCube(MoveCube* moveCube) {
    if (MoveCube* old = curSelectCube.Get()) old->SetSelect(false);
    curSelectCube = moveCube;
    if (moveCube) moveCube->SetSelect(true);
}

void MoveCubeLock::InputDir(MoveCubeDir* moveCubeDir) {
    if (moveCubeDir) InputDir(moveCubeDir->curDir);
}

void MoveCubeLock::InputDir(MoveCubeDirEnum dir) {
    MoveCube* cube = curSelectCube.Get();
    if (!cube || isMoving || isFinish) return;
    if (!IsCanMove(dir)) {
        eng::Log::Error("不可以移动！！！！！！");
        return;
    }
    eng::Log::Error("可以移动！！！！！！");
    cube->Move(dir);
}

// Each covered cell is shifted and tested by itself. A block on (1,1) and (1,2) going right needs
// (1,2) and (1,3): the first is its own cell, which IsStandPos does not count, so only (1,3) has
// to be unoccupied, but both need a marker.
bool MoveCubeLock::IsCanMove(MoveCubeDirEnum moveDir) {
    MoveCube* cube = curSelectCube.Get();
    if (!cube) return false;
    // Blocks cover one or two cells; anything else is content we cannot slide sensibly.
    if (cube->curMoveCubePos.empty() || cube->curMoveCubePos.size() > 2) return false;
    for (const MoveCubePos& pos : cube->curMoveCubePos) {
        MoveCubePos next = ShiftPos(pos, moveDir);
        if (IsStandPos(next.Row, next.col)) return false;
        if (!HasPos(next.Row, next.col)) return false;
    }
    return true;
}

bool MoveCubeLock::IsStandPos(int raw, int col) {
    MoveCube* selected = curSelectCube.Get();
    for (const eng::Ref<MoveCube>& ref : curAllCube) {
        // A block destroyed since Awake leaves an empty reference and no longer occupies its
        // cells.
        MoveCube* cube = ref.Get();
        if (cube && cube != selected && cube->IsStandPos(raw, col)) return true;
    }
    return false;
}

// The markers alone define the board's shape, so no row or column limits are kept. Going up from
// (0,0) looks for "pos-10", and finding no such marker makes the edge a wall.
eng::Transform* MoveCubeLock::FindPos(int raw, int col) {
    eng::Transform* root = posRoot.Get();
    if (!root) return nullptr;
    return root->Find("pos" + std::to_string(raw) + std::to_string(col));
}

bool MoveCubeLock::HasPos(int raw, int col) { return FindPos(raw, col) != nullptr; }

eng::Vec3 MoveCubeLock::GetPos(int raw, int col) {
    if (eng::Transform* marker = FindPos(raw, col)) return marker->position();
    eng::Log::Error("%s: no marker \"pos%d%d\" under \"poses\"", mech::Who(*this).c_str(), raw, col);
    return transform->position();
}

eng::Vec3 MoveCubeLock::GetPosByDir(int raw, int col, MoveCubeDirEnum dirEnum) {
    MoveCubePos next = ShiftPos(MoveCubePos(raw, col), dirEnum);
    return GetPos(next.Row, next.col);
}

std::vector<MoveCubePos> MoveCubeLock::GetMovePosByDir(const std::vector<MoveCubePos>& moveCubePos,
                                                       MoveCubeDirEnum dir) {
    std::vector<MoveCubePos> moved;
    moved.reserve(moveCubePos.size());
    for (const MoveCubePos& pos : moveCubePos) moved.push_back(ShiftPos(pos, dir));
    return moved;
}

MoveCubePos MoveCubeLock::ShiftPos(const MoveCubePos& pos, MoveCubeDirEnum dir) {
    switch (dir) {
        case MoveCubeDirEnum::up: return {pos.Row - 1, pos.col};
        case MoveCubeDirEnum::bottom: return {pos.Row + 1, pos.col};
        case MoveCubeDirEnum::left: return {pos.Row, pos.col - 1};
        case MoveCubeDirEnum::right: return {pos.Row, pos.col + 1};
    }
    return pos;
}

void MoveCubeLock::SetIsMoving(bool moving) { isMoving = moving; }

void MoveCubeLock::SetFinish() {
    // Set before the level is told, so InputDir already refuses presses while the level reacts.
    isFinish = true;
    if (LevelBaseControl* level = mech::CurLevel())
        level->DoInteractObjLogic(gameObject->name + "_MoveCubeUnlock");
    else
        eng::Log::Error("%s: solved with no level controller to tell", mech::Who(*this).c_str());
}

ENG_REGISTER_COMPONENT(MoveCubeLock, ENG_NO_BASE);

}  // namespace game
