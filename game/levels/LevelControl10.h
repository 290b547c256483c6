#pragma once
// LevelControl10: the kitchen with the microwave, the last room. The microwave needs its knob;
// what goes in is changed by the knob's setting (cold: the filled mould bakes into cake pieces;
// hot: the clenched hand opens, the pizza heats). The open hand fits the hand lock, which opens
// the exit once the player steps back. The first walk out shows the closing story.
#include <any>
#include <memory>

#include "engine/scene/GameObject.h"
#include "game/level/LevelBaseControl.h"

namespace game {

class Gate;
class MoveObj;
class RotateCommon;
class RotateObj;
struct GamePropData;

class LevelControl10 : public LevelBaseControl {
public:
    eng::Ref<MoveObj> fridgeGate1;            // first sliding door of the fridge
    eng::Ref<MoveObj> fridgeGate2;            // second sliding door
    eng::Ref<eng::GameObject> holdLianZi;     // the blocker in front of the clenched hand
    eng::Ref<eng::GameObject> openLianZi;     // the blocker in front of the hand lock
    eng::Ref<RotateObj> openHand;             // the hand lock's cover
    eng::Ref<RotateCommon> weiboController;   // the microwave's knob, hidden until fitted
    int coldWeiBoIndex = 5;                   // knob setting that chills
    int hotWeiBoIndex = 1;                    // knob setting that heats
    std::shared_ptr<GamePropData> curWeiBoProp;  // the item inside the microwave, or none
    eng::Ref<eng::GameObject> cake;           // the cake shown on the microwave box
    eng::Ref<RotateObj> weiboBottomGate;      // the door under the microwave
    eng::Ref<RotateObj> passwordLock;         // the cover of the exit's code lock
    eng::Ref<Gate> endGate;                   // the exit
    eng::Ref<eng::GameObject> hotPizza;       // the heated pizza, hidden until made

    // The closing story has been shown (stored; setting stores true).
    static bool IsHaveSeeEnd();
    static void SetIsHaveSeeEnd();

    LevelControl10();

    // What the microwave does with its item at the knob's setting; empties it on a result.
    void JudgeWeiBo();

protected:
    void OnDestroy() override;

private:
    void TapWeiBoBox();
    void PutInWeiBo();
    bool TapHandHold();
    void TapOpenLianZi();
    void UseOpenHand();
    void WalkOut();
    void OnCameraResetOpenGate(const std::any&);
    bool waitingReset = false;  // the one-shot handler is subscribed
};

}  // namespace game
