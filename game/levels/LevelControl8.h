#pragma once
// LevelControl8: the office with four code boxes, a picture screwed over the sliding-cube puzzle
// and the lift out. Each box opens its cabinet door; the fluorescent agent shows the picture's
// screws, the drill takes them out one by one, and the solved cubes open the lift.
#include <string>

#include "game/level/LevelBaseControl.h"

namespace game {

class RotateObj;
class MoveObj;

class LevelControl8 : public LevelBaseControl {
public:
    eng::Ref<RotateObj> guizi1;        // cabinet door of code box 0
    eng::Ref<RotateObj> guizi2;
    eng::Ref<RotateObj> guizi3;
    eng::Ref<RotateObj> guizi4;
    eng::Ref<RotateObj> machineGate;   // the code machine's switch
    eng::Ref<RotateObj> drawObj;       // the picture held by four screws
    eng::Ref<MoveObj> diantiGate1;     // the lift doors
    eng::Ref<MoveObj> diantiGate2;
    bool isShowDrawCorner = false;     // the screws' marks are showing
    bool isCornner1Zuan = false;       // screw 1 … 4 drilled out
    bool isCornner2Zuan = false;
    bool isCornner3Zuan = false;
    bool isCornner4Zuan = false;
    bool isOpenDianTi = false;         // the lift is open

    LevelControl8();

    void InitRoom1();
    void CheckRotateDraw();
    void ShowDialogNothing();

protected:
    void Awake() override;

private:
    void Open(eng::Ref<RotateObj>& door, const char* field);
    void DrillCorner(bool& isZuan);
    void OpenLift();
    void StepBack();
};

}  // namespace game
