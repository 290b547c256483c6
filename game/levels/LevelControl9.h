#pragma once
// LevelControl9: the parlour with the fireplace and the slot machine. The fire is lit, fed a
// nailed box and put out; the hoop rakes the ashes and pries the crate; the slot machine runs
// once its wheel is back; the boxes and the two chess boards hold tokens for the coin machine,
// whose button opens the exit.
#include <vector>

#include "engine/scene/GameObject.h"
#include "game/level/LevelBaseControl.h"

namespace eng {
class Animation;
}

namespace game {

class Gate;
class MoveObj;
class RotateObj;

class LevelControl9 : public LevelBaseControl {
public:
    bool isOpenGaiZi = false;        // the crate's lid was pried open
    bool isFireBox = false;          // the wooden box went into the fire
    bool isOpenRoulet = false;       // the wheel box's code was found
    bool isHaveJoystick = false;     // the lever was pulled
    bool isPukeOpen = false;         // the card box's code was found
    bool isOpenSecondCess = false;   // the second chess board's side lock was solved
    bool isOpenFinalGate = false;    // the coin machine's button opened the exit
    bool test = false;               // debugging switch: set in the scene, gives a token once

    eng::Ref<RotateObj> gaiziRotateObj;          // "Container/gaizi/gaizi"
    eng::Ref<eng::GameObject> wooden;            // ".../GameObject/wood"
    eng::Ref<eng::GameObject> burnWooden;        // ".../GameObject/burnWood", hidden at first
    eng::Ref<eng::GameObject> burnFire;          // ".../GameObject/fire", hidden at first
    eng::Ref<eng::GameObject> woodBox;           // ".../GameObject/woodBox", hidden at first
    eng::Ref<RotateObj> rouletteGaiZi;           // "walls/wall1/Roulette/head_Roulette"
    eng::Ref<eng::GameObject> laohu_head_Roulette;  // the machine's wheel, hidden until fitted
    eng::Ref<RotateObj> Joystick;                // the machine's lever
    eng::Ref<MoveObj> rili;                      // the calendar that slides out after a pull
    eng::Ref<eng::GameObject> secondChess;       // "Container/finalChess", hidden at first
    eng::Ref<eng::GameObject> finalChessCoin;    // its "finalChess_coin", hidden at first
    eng::Ref<Gate> finalGate;                    // the exit
    std::vector<eng::Ref<eng::Animation>> joyAnimators;  // played when the lever is pulled

    static constexpr float FIRE_BOX_SECONDS = 2.0f;   // the box burns, input blocked
    static constexpr float RILI_OUT_SECONDS = 3.7f;   // after the pull, the calendar slides out

    LevelControl9();

    void BurnOutWooden();
    void RiliOut();
    void FireFinishBox();

protected:
    void Update() override;

private:
    void LightWood();
    void TapFire();
    void RakeBurnWood();
    void TapGaiZi();
    bool PullJoystick();
    void PressCoinMachineBtn();
    // Every interactive object below the wood's parent interactive takes that parent again, so
    // an object shown since (the fire, the ashes) belongs to the close-up like the rest.
    void RelinkFirePlace();
};

}  // namespace game
