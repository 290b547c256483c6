#pragma once
// CallToLevel: an object whose only reaction is to tell the level script its name.
// (The class shares its name with InteractiveBase::CallToLevel; inside it, call that one qualified.)
#include "game/level/InteractiveBase.h"

namespace game {

class CallToLevel : public InteractiveBase {
public:
    // Reports the object's name to the level; the answer is ignored; false (children may act).
    bool InteractiveLogic() override;
};

}  // namespace game
