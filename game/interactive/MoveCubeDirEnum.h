#pragma once
// The four arrows of the sliding-cube board. Rows grow downward, columns to the right.
#include "engine/serialize/FieldIO.h"

namespace game {

enum class MoveCubeDirEnum { up = 0, bottom = 1, left = 2, right = 3 };
ENG_ENUM_NAMES(MoveCubeDirEnum, {"up", MoveCubeDirEnum::up}, {"bottom", MoveCubeDirEnum::bottom},
               {"left", MoveCubeDirEnum::left}, {"right", MoveCubeDirEnum::right})

}  // namespace game
