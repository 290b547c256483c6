#pragma once
// LockCheck: an object that a lock's event moves (a drawer, a door, a cover the level script holds
// and opens for a code box, a slider, a plug or a script call) answers no tap of its own: a tap
// on it reaches it (it has a collider) only to be refused by its row in the level's table. The
// rare object that should also move on a plain tap says why (ContentNote.tapWhileLocked).
//
// Asks the level's rows as a tap would: run it on a level that is thrown away afterwards.
#include <string>
#include <vector>

#include "game/app/ContentCheck.h"

namespace game {

class LevelBaseControl;

class LockCheck {
public:
    // "<file>: <object>: <level>: a lock moves it (field F) but a plain tap moves it too ...".
    static std::vector<ContentError> Check(LevelBaseControl& level, const std::string& file);
};

}  // namespace game
