#pragma once
// GetItem: a thing that simply goes away when tapped (the level script, if asked, does the rest).
#include "game/level/InteractiveBase.h"

namespace game {

class GetItem : public InteractiveBase {
public:
    // Destroys its own object; true.
    bool InteractiveLogic() override;
};

}  // namespace game
