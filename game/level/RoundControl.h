#pragma once
// RoundControl: a view without walls. It hides itself before its first frame unless the level
// has already made it the current view.
#include "game/level/LevelObjBase.h"

namespace game {

class RoundControl : public LevelObjBase {
protected:
    void Start() override;
};

}  // namespace game
