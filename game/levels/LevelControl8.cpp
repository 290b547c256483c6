/*
 * Turns named events into opened doors: the constructor binds scene paths to references and event
 * names to short handlers, and those handlers do the work later. The picture puzzle runs through
 * flags: drawObj_Blood_Amount sets isShowDrawCorner, after which each corner event may set its own
 * flag, and the last of the four, in whatever order, turns the picture. The lift has a flag of its
 * own, set by the cube lock and read by endGate.
 */
#include "game/levels/LevelControl8.h"

#include "engine/base/Log.h"
#include "engine/serialize/FieldIO.h"
#include "game/audio/AudioManager.h"
#include "game/data/DialogDataConst.h"
#include "game/data/GamePropConst.h"
#include "game/interactive/MoveObj.h"
#include "game/interactive/RotateObj.h"
#include "game/level/CameraControl.h"

namespace game {

namespace {
constexpr const char* CABINETS = "walls/wall2/";
}  // namespace

LevelControl8::LevelControl8() {
    Hold(guizi1, "guizi1", std::string(CABINETS) + "box_props/box_props/door_props", 0);
    Hold(guizi2, "guizi2", std::string(CABINETS) + "box_props001/box_props001/door_props001", 0);
    Hold(guizi3, "guizi3", std::string(CABINETS) + "box_props002/box_props002/door_props002", 0);
    Hold(guizi4, "guizi4", std::string(CABINETS) + "box_props003/box_props003/door_props003", 0);
    Hold(machineGate, "machineGate", "walls/wall4/computer/machineGate/switch", 0);
    Hold(drawObj, "drawObj", "walls/wall1/drawFocus/draw", 0);
    Hold(diantiGate1, "diantiGate1", "walls/wall1/dianti/Box013", 0);
    Hold(diantiGate2, "diantiGate2", "walls/wall1/dianti/Box014", 0);

    // Unlike the other three boxes, this one also queues the nothing-here line, half a second
    // after its door is told to turn.
    On("password BOX0_UnLock", [this] {
        Open(guizi1, "guizi1");
        Invoke([this] { ShowDialogNothing(); }, 0.5f);
    });
    On("password BOX1_UnLock", [this] { Open(guizi2, "guizi2"); });
    On("password BOX2_UnLock", [this] { Open(guizi3, "guizi3"); });
    On("password BOX3_UnLock", [this] { Open(guizi4, "guizi4"); });
    On("Password machine", [this] { Open(machineGate, "machineGate"); });
    On("drawObj_Blood_Amount", [this] { isShowDrawCorner = true; });
    On("corner1", [this] { DrillCorner(isCornner1Zuan); });
    On("corner2", [this] { DrillCorner(isCornner2Zuan); });
    On("corner3", [this] { DrillCorner(isCornner3Zuan); });
    On("corner4", [this] { DrillCorner(isCornner4Zuan); });
    On("MoveCubeLock_MoveCubeUnlock", [this] { OpenLift(); });
    // Reaching the exit before OpenLift has run does nothing; the same event finishes the level
    // afterwards.
    On("endGate", [this] {
        if (isOpenDianTi) FinishLevel();
    });
}

void LevelControl8::Awake() {
    LevelBaseControl::Awake();
    InitRoom1();
}

// The held fields are resolved by the base; nothing else to find.
void LevelControl8::InitRoom1() {}

void LevelControl8::Open(eng::Ref<RotateObj>& door, const char* field) {
    if (RotateObj* r = door.Get()) r->Interactive();
    else eng::Log::Error("%s: %s is missing, nothing opens", ContractName().c_str(), field);
}

void LevelControl8::ShowDialogNothing() { ShowDialog(DialogDataConst::nothing_here); }

// The flag comes by reference, so one body serves all four corners. It must be set before
// CheckRotateDraw reads it: with three screws out, the fourth call then turns the picture at once.
// A corner already drilled returns early, and the drill is not used up because every screw needs
// it.
void LevelControl8::DrillCorner(bool& isZuan) {
    if (!isShowDrawCorner || isZuan || !IsSelectProp(GamePropConst::Electric_drill)) return;
    ShowDialog(DialogDataConst::remove_screw);
    isZuan = true;
    CheckRotateDraw();
    // A fixed source of its own, so the drill is never cut short by the pool.
    if (auto* audio = AudioManager::Instance())
        audio->PlayVoice(AudioManager::DIAN_ZUAN, AudioType::UnVariable, gameObject, false, ClipType::Sound);
}

// Keeps no record of having run: a further call with all four flags set would step the camera back
// and interact with the picture again.
void LevelControl8::CheckRotateDraw() {
    if (!(isCornner1Zuan && isCornner2Zuan && isCornner3Zuan && isCornner4Zuan)) return;
    StepBack();
    Open(drawObj, "drawObj");
}

// The flag is set first and each door is tried on its own, so a missing door is logged but neither
// holds back the other nor blocks the exit.
void LevelControl8::OpenLift() {
    isOpenDianTi = true;
    if (MoveObj* door = diantiGate2.Get()) door->Interactive();
    if (MoveObj* door = diantiGate1.Get()) door->Interactive();
    if (!diantiGate1 || !diantiGate2) eng::Log::Error("%s: a lift door is missing", ContractName().c_str());
    StepBack();
}

void LevelControl8::StepBack() {
    if (CameraControl* camera = GetCameraControl()) camera->PopMoveStack();
}

}  // namespace game

using game::LevelControl8;
// Only the flags are listed here; the object references get their paths in the constructor.
ENG_REGISTER_COMPONENT(LevelControl8, LevelBaseControl, ENG_FIELD(LevelControl8, isShowDrawCorner),
                       ENG_FIELD(LevelControl8, isCornner1Zuan), ENG_FIELD(LevelControl8, isCornner2Zuan),
                       ENG_FIELD(LevelControl8, isCornner3Zuan), ENG_FIELD(LevelControl8, isCornner4Zuan),
                       ENG_FIELD(LevelControl8, isOpenDianTi));
