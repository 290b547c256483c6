/*
 * Ties taps and unlock names to handlers in the constructor; the handlers then work the doors,
 * water and props of two views. Two bools remember the running water and the open dark gate, while
 * a fitted part is known only by its object being active. The exit takes two steps: the
 * generator's unlock opens endGate, and passing through it finishes the level.
 */
#include "game/levels/LevelControl6.h"

#include "engine/base/Log.h"
#include "engine/scene/Transform.h"
#include "engine/serialize/FieldIO.h"
#include "game/data/DialogDataConst.h"
#include "game/data/GamePropConst.h"
#include "game/interactive/Gate.h"
#include "game/interactive/MoveObj.h"
#include "game/interactive/RotateObj.h"
#include "game/level/CameraControl.h"
#include "game/level/LevelObjBase.h"

namespace game {

LevelControl6::LevelControl6() {
    // Gives paths such as "walls/wall4/SM_Prop_Generator_01/objs/obj2"; the last argument of Hold
    // picks the view, 0 or 1.
    const std::string objs = std::string(GENERATOR_OBJS) + "/";
    Hold(longtou_famen, "longtou_famen", "walls/wall1/Object026/longtou_famen", 0);
    Hold(xishutaiWater, "xishutaiWater", "walls/wall1/Object026/Plane001", 0);
    Hold(passPicture2, "passPicture2", objs + "obj2", 0);
    Hold(passPicture7, "passPicture7", objs + "obj7", 0);
    Hold(darkGate, "darkGate", "walls/wall2/door", 0);
    Hold(endGate, "endGate", "walls/wall4/room1EndGate", 0);
    Hold(touYingObj, "touYingObj", "Container/SM_Prop_Pillar_01/deadTouYing", 0);
    Hold(passMachineGate, "passMachineGate", "walls/wall1/SM_Prop_Atm_01/Box001", 1);
    Hold(safeBoxGate, "safeBoxGate", "walls/wall3/ChamferBox001/safeBox", 1);

    On({"xishutai", "waterCollider"}, [this] { TapWashbasin(); });
    On("longtou_famen", [this] { TurnFaucet(); });
    On("touyingtai", [this] { PlaceSculpture(); });
    On("dead touying_Unlock", [this] { OpenDarkGate(); });
    On("darkGateCollider", [this] { EnterRoom2(); });
    On("darkGateRoom2", [this] { BackToRoom1(); });
    On("SM_Prop_Atm_01_UnLock", [this] {
        if (RotateObj* door = passMachineGate.Get()) door->Interactive();
    });
    On("physPassLock_UnLock", [this] {
        if (RotateObj* door = safeBoxGate.Get()) door->Interactive();
    });
    On("obj2Pos", [this] { FitPart(passPicture2); });
    On("obj7Pos", [this] { FitPart(passPicture7); });
    On("SM_Prop_Generator_01_UnLock", [this] { OpenExit(); });
    On("room1EndGate_In_Gate", [this] { FinishLevel(); });
}

void LevelControl6::Awake() {
    LevelBaseControl::Awake();
    InitRoom1();
    InitRoom2();
}

// The held fields are resolved by the base; nothing else to find.
void LevelControl6::InitRoom1() {}
void LevelControl6::InitRoom2() {}

void LevelControl6::Start() {
    LevelBaseControl::Start();
    // The panel starts with both places empty whatever the scene shows.
    if (eng::GameObject* p = passPicture2.Get()) p->SetActive(false);
    // FitPart reads an active object as a filled place, so a part left visible would refuse its
    // component.
    if (eng::GameObject* p = passPicture7.Get()) p->SetActive(false);
}

void LevelControl6::Update() {
    if (!test) return;
    test = false;
    if (LevelObjBase* room2 = View(1)) ChangeCurLevelObj(room2, CameraMoveEff::None, true);
}

// k must be 0 or more; a number past the last view logs an error and gives null, and the callers
// then change nothing.
LevelObjBase* LevelControl6::View(int k) const {
    const auto& views = AllLevelObjs();
    LevelObjBase* view = k < static_cast<int>(views.size()) ? views[k].Get() : nullptr;
    if (!view) eng::Log::Error("%s: no view %d", ContractName().c_str(), k);
    return view;
}

void LevelControl6::TapWashbasin() {
    if (!IsSelectProp(GamePropConst::ID_Faucet_valve)) return;
    UseCurProp();
    if (eng::GameObject* handle = longtou_famen.Get()) handle->SetActive(true);
}

void LevelControl6::TurnFaucet() {
    // The water moves once; later taps would otherwise call Interactive() again.
    if (isReleaseWater) return;
    if (MoveObj* w = xishutaiWater.Get()) w->Interactive();
    isReleaseWater = true;
}

void LevelControl6::PlaceSculpture() {
    if (!IsSelectProp(GamePropConst::Strange_sculpture)) return;
    UseCurProp();
    if (eng::GameObject* obj = touYingObj.Get()) obj->SetActive(true);
}

void LevelControl6::OpenDarkGate() {
    if (RotateObj* door = darkGate.Get()) door->Interactive();
    // Set even when the door is missing, so EnterRoom2 still lets the player through.
    isDarkGateOpen = true;
}

void LevelControl6::EnterRoom2() {
    // Until the gate has opened, a tap here does nothing and shows no dialog.
    if (!isDarkGateOpen) return;
    CameraControl* cam = GetCameraControl();
    // Yaw 0 slides left to right, 90 the other way; without a camera facing is false, which gives
    // right to left.
    const bool facing = cam && cam->curRoateY == 0;
    if (LevelObjBase* room2 = View(1))
        ChangeCurLevelObj(room2, facing ? CameraMoveEff::LeftToRight : CameraMoveEff::RightToLeft, true);
}

void LevelControl6::BackToRoom1() {
    CameraControl* cam = GetCameraControl();
    // 180 and -180 are the same direction, so either sign counts as facing.
    const bool facing = cam && (cam->curRoateY == 180 || cam->curRoateY == -180);
    if (LevelObjBase* room1 = View(0))
        ChangeCurLevelObj(room1, facing ? CameraMoveEff::LeftToRight : CameraMoveEff::RightToLeft, true);
}

void LevelControl6::FitPart(eng::Ref<eng::GameObject>& part) {
    eng::GameObject* p = part.Get();
    // Both places take the same prop id, so either component fits either place and two are needed.
    // The tests come first so that a filled place spends nothing.
    if (!p || p->IsActiveSelf() || !IsSelectProp(GamePropConst::Electronic_component)) return;
    UseCurProp();
    p->SetActive(true);
}

void LevelControl6::OpenExit() {
    ShowDialog(DialogDataConst::open_gate);
    if (Gate* gate = endGate.Get()) gate->SetOpen();
}

}  // namespace game

using game::LevelControl6;
ENG_REGISTER_COMPONENT(LevelControl6, LevelBaseControl, ENG_FIELD(LevelControl6, isReleaseWater),
                       ENG_FIELD(LevelControl6, isDarkGateOpen), ENG_FIELD(LevelControl6, test));
