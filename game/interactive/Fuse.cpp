/*
 * Spends the selected fuse prop on the FuseBox that was handed over through SetData. The box keeps
 * the fitted state, so this class only checks and then calls OnFuse; every tap answers true,
 * whatever the outcome.
 */
#include "game/interactive/Fuse.h"

#include "engine/base/Log.h"
#include "engine/scene/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/serialize/FieldIO.h"
#include "game/interactive/FuseBox.h"
#include "game/interactive/MechSupport.h"
#include "game/level/LevelBaseControl.h"

namespace game {

void Fuse::SetData(FuseBox* box) { fuseBox = box; }

bool Fuse::InteractiveLogic() {
    LevelBaseControl* level = mech::CurLevel();
    if (!level || !level->IsSelectProp(needPropId)) return true;
    FuseBox* box = fuseBox.Get();
    if (!box) {
        eng::Log::Error("%s: no fuse box to fit the fuse into; the fuse stays in hand", mech::Who(*this).c_str());
        return true;
    }
    // The slot takes one fuse; a second one stays in the player's hand.
    if (box->IsOnFuse()) return true;
    // Reached only after the prop, the box and the free slot are confirmed, so no fuse is spent
    // without being fitted.
    level->UseCurProp();
    box->OnFuse();
    return true;
}

ENG_REGISTER_COMPONENT(Fuse, InteractiveBase, ENG_FIELD(Fuse, needPropId));

}  // namespace game
