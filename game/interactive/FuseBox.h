#pragma once
// FuseBox: a focusable fuse box with two fuses in and an empty third slot; the fuse prop makes
// "fuses/fuse3" appear, after which its switch (FuseSwitch) may be thrown.
#include "engine/base/Object.h"
#include "game/interactive/FocusParentObj.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

namespace game {

class FuseBox : public FocusParentObj {
public:
    eng::Ref<eng::Transform> fuseRoot;      // the child "fuses", carrying the Fuse slot
    eng::Ref<eng::GameObject> thirdFuse;    // "fuses/fuse3"; active = the fuse is in

    bool IsOnFuse() const;  // thirdFuse is active
    void OnFuse();          // activates thirdFuse

protected:
    void Awake() override;  // FocusParentObj's first
};

}  // namespace game
