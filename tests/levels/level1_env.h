#pragma once
// Level 1's corner of the level tests: its scene paths and its script.
#include <string>

#include "game/levels/LevelControl1.h"
#include "tests/levels/level_env.h"

namespace leveltest {

// Level 1's scene paths, from the scene root.
inline const std::string L1_ROOT = "Level1/levelObjs/round1/Container/";

class Level1Test : public LevelTest {
protected:
    game::LevelControl1* L1() const { return LevelAs<game::LevelControl1>(); }
};

}  // namespace leveltest
