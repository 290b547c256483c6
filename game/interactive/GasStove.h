#pragma once
// GasStove: a focusable stove that lost its knob. Fitting the knob prop shows "gasButton";
// each knob turn lights or puts out the flame "gasFires", whose crackle plays only while lit.
#include "engine/base/Object.h"
#include "game/interactive/FocusParentObj.h"

namespace eng {
class GameObject;
}

namespace game {

class AudioObject;

class GasStove : public FocusParentObj {
public:
    bool isFired = false;                  // the flame burns
    eng::Ref<eng::GameObject> gasButton;   // the child "gasButton", hidden until the knob is fitted
    eng::Ref<eng::GameObject> fireEffRoot; // the child "gasFires", hidden before the first frame
    eng::Ref<AudioObject> fireAudioObj;    // the named "fire" source under the flame

    void PutGasButton();  // shows the knob
    void InteractGas();   // lights or puts out the flame

protected:
    void Awake() override;  // FocusParentObj's first
    void Start() override;  // FocusParentObj's first
};

}  // namespace game
