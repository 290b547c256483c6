#pragma once
// One cell of the sliding-cube board, as scenes store it: {"Row": 1, "col": 2}.
#include "engine/serialize/FieldIO.h"

namespace game {

struct MoveCubePos {
    int Row = 0;
    int col = 0;

    MoveCubePos() = default;
    MoveCubePos(int row, int column) : Row(row), col(column) {}
    bool operator==(const MoveCubePos&) const = default;
};
ENG_RECORD(MoveCubePos, ENG_RFIELD(MoveCubePos, Row), ENG_RFIELD(MoveCubePos, col))

}  // namespace game
