#pragma once
// Fuse: the fuse box's empty slot; the fuse prop fills it.
#include "engine/base/Object.h"
#include "game/level/InteractiveBase.h"

namespace game {

class FuseBox;

class Fuse : public InteractiveBase {
public:
    int needPropId = 0;          // the fuse prop, set in the scene
    eng::Ref<FuseBox> fuseBox;   // set by the box at its creation, or by SetData

    // Fits the fuse when it is selected; always true.
    bool InteractiveLogic() override;
    void SetData(FuseBox* fuseBox);
};

}  // namespace game
