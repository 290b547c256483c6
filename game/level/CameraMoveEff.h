#pragma once
// The sideways slide that accompanies a view change.
#include "engine/serialize/FieldIO.h"

namespace game {

enum class CameraMoveEff { None = 0, LeftToRight = 1, RightToLeft = 2 };
ENG_ENUM_NAMES(CameraMoveEff, {"None", CameraMoveEff::None}, {"LeftToRight", CameraMoveEff::LeftToRight},
               {"RightToLeft", CameraMoveEff::RightToLeft})

}  // namespace game
