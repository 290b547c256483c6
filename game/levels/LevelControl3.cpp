/*
 * Keeps the sofa handler answering false until the clock point has been used, and ends the level
 * at the gate.
 */
#include "game/levels/LevelControl3.h"

#include "engine/serialize/FieldIO.h"
#include "game/data/DialogDataConst.h"

namespace game {

LevelControl3::LevelControl3() {
    On("hourPoint", [this] { ClockSet(); });
    On("sofa", [this] { return isSofaOnRoom1; });
    On("door_02_props_In_Gate", [this] { FinishLevel(); });
}

void LevelControl3::ClockSet() {
    // One-shot: later taps on the clock show no dialog.
    if (isSofaOnRoom1) return;
    ShowDialog(DialogDataConst::sofa_move);
    isSofaOnRoom1 = true;
}

}  // namespace game

using game::LevelControl3;
ENG_REGISTER_COMPONENT(LevelControl3, LevelBaseControl, ENG_FIELD(LevelControl3, isSofaOnRoom1));
