#pragma once
// GamePropObj: a prop lying in the room. A tap hands its record to the level (inventory or
// memorial count, then the inspection panel); a prop that can be taken leaves the scene.
#include "game/level/InteractiveBase.h"

namespace game {

class GamePropObj : public InteractiveBase {
public:
    int gamePropId = 0;  // id in the prop table, set in the scene

    // Gives the prop; true. An id missing from the table is a content error: logged, nothing given.
    bool InteractiveLogic() override;
    bool IsTakeable() const override { return true; }
};

}  // namespace game
