#pragma once
// LevelControl3: the living room with the stopped clock. The sofa stays put until the clock's
// hand has been set to the right hour.
#include "game/level/LevelBaseControl.h"

namespace game {

class LevelControl3 : public LevelBaseControl {
public:
    bool isSofaOnRoom1 = false;   // the clock was set: the sofa may be moved

    LevelControl3();

private:
    void ClockSet();
};

}  // namespace game
