/*
 * Keeps the fuse state in one place, the active flag of fuse3, so no second flag has to stay in
 * step. Awake finds that object and hands this box to the Fuse slot; OnFuse then sets the flag and
 * IsOnFuse reads it.
 */
#include "game/interactive/FuseBox.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/serialize/FieldIO.h"
#include "game/interactive/Fuse.h"
#include "game/interactive/MechSupport.h"

namespace game {

void FuseBox::Awake() {
    FocusParentObj::Awake();
    fuseRoot = transform->Find("fuses");
    eng::Transform* third = fuseRoot ? fuseRoot->Find("fuse3") : nullptr;
    thirdFuse = third ? third->gameObject : nullptr;
    // Returning here also skips SetData, so without fuse3 the slot gets no box from this method.
    if (!thirdFuse) {
        eng::Log::Error("%s: no \"fuses/fuse3\"; the fuse can never be fitted", mech::Who(*this).c_str());
        return;
    }
    if (Fuse* slot = fuseRoot->gameObject->GetComponent<Fuse>())
        slot->SetData(this);
    else
        eng::Log::Error("%s: no Fuse slot on \"fuses\"", mech::Who(*this).c_str());
}

bool FuseBox::IsOnFuse() const {
    eng::GameObject* third = thirdFuse.Get();
    return third && third->IsActiveSelf();
}

void FuseBox::OnFuse() {
    if (eng::GameObject* third = thirdFuse.Get()) third->SetActive(true);
}

ENG_REGISTER_COMPONENT(FuseBox, FocusParentObj);

}  // namespace game
