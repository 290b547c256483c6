#pragma once
// LevelControl6: the washroom and the room behind the dark door. The washbasin's water hides the
// sculpture; on its stand the sculpture throws a shadow that, turned into place, opens the dark
// door; the cash machine and the safe behind it hold the two electronic parts the generator's
// code panel lacks, and the generator's code opens the exit.
#include "engine/scene/GameObject.h"
#include "game/level/LevelBaseControl.h"

namespace game {

class Gate;
class MoveObj;
class RotateObj;

class LevelControl6 : public LevelBaseControl {
public:
    static constexpr const char* GENERATOR_OBJS = "walls/wall4/SM_Prop_Generator_01/objs";

    eng::Ref<eng::GameObject> longtou_famen;   // 0: the faucet handle, hidden until fitted
    eng::Ref<MoveObj> xishutaiWater;           // 0: the water in the washbasin
    bool isReleaseWater = false;
    eng::Ref<eng::GameObject> passPicture2;    // 0: the panel's key "2", missing at first
    eng::Ref<eng::GameObject> passPicture7;    // 0: the panel's key "7", missing at first
    eng::Ref<RotateObj> darkGate;              // 0: the dark door
    bool isDarkGateOpen = false;
    eng::Ref<Gate> endGate;                    // 0: the exit
    eng::Ref<eng::GameObject> touYingObj;      // 0: the sculpture on its stand, hidden until placed
    eng::Ref<RotateObj> passMachineGate;       // 1: the cash machine's door
    eng::Ref<RotateObj> safeBoxGate;           // 1: the safe's door
    bool test = false;                         // debugging: jump to room 2 once

    LevelControl6();

    void InitRoom1();
    void InitRoom2();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void TapWashbasin();
    void TurnFaucet();
    void PlaceSculpture();
    void OpenDarkGate();
    void EnterRoom2();
    void BackToRoom1();
    void FitPart(eng::Ref<eng::GameObject>& part);
    void OpenExit();
    LevelObjBase* View(int k) const;
};

}  // namespace game
