/*
 * Ties taps and lock reports in two rooms to the steps that lead to the ladder. The constructor
 * binds scene objects by path and handlers by event name; Awake then gathers the picture frames.
 * Progress is kept in isChairMoveOut, isDiJiaoOpen and the active state of windowBox, which the
 * handlers read before they act. Between the last painting and the falling boxes lies a wait for
 * the camera-reset event, and isPutDownSubscribed must mirror that subscription.
 */
#include "game/levels/LevelControl4.h"

#include "engine/base/Log.h"
#include "engine/serialize/FieldIO.h"
#include "game/audio/AudioManager.h"
#include "game/core/EventDispatcher.h"
#include "game/data/DialogDataConst.h"
#include "game/data/GamePropConst.h"
#include "game/interactive/ArtBoard.h"
#include "game/interactive/Gate.h"
#include "game/interactive/RotateObj.h"
#include "game/level/CameraControl.h"
#include "game/level/LevelObjBase.h"

namespace game {

namespace {
constexpr const char* MACHINE_PATH = "walls/wall2/Password machine";
float CurYaw(const CameraControl* cam) { return cam ? cam->curRoateY : 0; }
}  // namespace

LevelControl4::LevelControl4() {
    const std::string machine = MACHINE_PATH;
    Hold(passDoorPanel, "passDoorPanel", "Container/Door_panel", room1Index);
    Hold(room1Paintings, "room1Arts", "walls/wall1/paintings", room1Index);
    Hold(windowBox, "windowBox", "walls/wall2/windowBoxes/box_props_on", room1Index);
    Hold(palletGate, "palletGate", "Container/Pallet_props", room1Index);
    Hold(tie_lock_room1, "tie_lock_room1", "Container/Pallet_props/checkFocus/tie_lock_room1", room1Index);
    Hold(gateRoom1, "gateRoom1", "walls/wall2/door_props_room1", room1Index);
    Hold(passLockPanel, "passLockPanel", machine + "/password_panel_props", room2Index);
    Hold(passLockKey5, "passLockKey5", machine + "/passwordLockRoom2/keyBoard/5", room2Index);
    Hold(passLockKey8, "passLockKey8", machine + "/passwordLockRoom2/keyBoard/8", room2Index);

    On({"windowBoxes", "box_props_on"}, [this] { return TapWindowBoxes(); });
    On("door_props_room1_In_Gate", [this] { GoToRoom2(); });
    On("door_props_room2_In_Gate", [this] { GoToRoom1(); });
    On("ArtBoard", [this] { return TapArtBoard(); });
    On("chair_props_room2", [this] { return TapChair(); });
    // The chair holds the door shut from room 2, so neither side opens before it is moved.
    On({"door_props_room1", "door_props_room2"}, [this] { return isChairMoveOut; });
    // The two door objects are one door seen from either room: once room 2's side reports open,
    // room 1's side is set open to match.
    On("door_props_room2_Open_Gate", [this] {
        if (Gate* gate = gateRoom1.Get()) gate->SetOpenDirect();
    });
    On("Broken button_05", [this] { RepairKey(passLockKey5, GamePropConst::ID_BUTTON_5); });
    On("Broken button_08", [this] { RepairKey(passLockKey8, GamePropConst::ID_BUTTON_8); });
    On("passwordLockRoom2", [this] {
        if (RotateObj* panel = passLockPanel.Get()) panel->Interactive();
    });
    On("physPassLock_UnLock", [this] {
        if (RotateObj* panel = passDoorPanel.Get()) panel->Interactive();
    });
    On("tie_lock_room1", [this] { TapTieLock(); });
    On("Ladder", [this] {
        if (isDiJiaoOpen) FinishLevel();
    });
}

void LevelControl4::Awake() {
    LevelBaseControl::Awake();
    InitRoom1();
    InitRoom2();
}

void LevelControl4::InitRoom1() {
    room1Arts.clear();
    if (eng::Transform* paintings = room1Paintings.Get())
        for (ArtBoard* board : paintings->gameObject->GetComponentsInChildren<ArtBoard>(true)) room1Arts.emplace_back(board);
    // With no frames the loop in TapArtBoard finds nothing to reject and passes at the first tap,
    // so an empty list is logged here.
    if (room1Arts.empty())
        eng::Log::Error("%s: no ArtBoard below room 1's \"walls/wall1/paintings\"", ContractName().c_str());
}

// The held fields are resolved by the base; room 2 needs nothing more.
void LevelControl4::InitRoom2() {}

// Each flag is cleared before its walk, so setting it once gives one walk. With both set, room 2
// comes first and room 1 follows in the same call.
void LevelControl4::Update() {
    if (test2) {
        test2 = false;
        if (LevelObjBase* room = Room(room2Index)) ChangeCurLevelObj(room, CameraMoveEff::LeftToRight, true);
    }
    if (test1) {
        test1 = false;
        if (LevelObjBase* room = Room(room1Index)) ChangeCurLevelObj(room, CameraMoveEff::RightToLeft, true);
    }
}

void LevelControl4::OnDestroy() {
    // Comes before the base's teardown: the listener is bound to this object and must not outlive
    // it.
    UnsubscribePutDown();
    LevelBaseControl::OnDestroy();
}

// Gives null, with a log, for an index outside the list or an empty slot; callers then stay where
// they are. With two views, index 2 fails the test 2 < 2.
LevelObjBase* LevelControl4::Room(int index) const {
    const auto& views = AllLevelObjs();
    LevelObjBase* view = index >= 0 && index < static_cast<int>(views.size()) ? views[index].Get() : nullptr;
    if (!view) eng::Log::Error("%s: there is no view %d to walk to", ContractName().c_str(), index);
    return view;
}

// The slide depends on where the camera faces: a yaw of 0 gives LeftToRight, other yaws
// RightToLeft. Without a camera CurYaw yields 0, hence LeftToRight.
void LevelControl4::GoToRoom2() {
    CameraMoveEff eff = CurYaw(GetCameraControl()) == 0 ? CameraMoveEff::LeftToRight : CameraMoveEff::RightToLeft;
    if (LevelObjBase* room = Room(room2Index)) ChangeCurLevelObj(room, eff, true);
}

void LevelControl4::GoToRoom1() {
    CameraMoveEff eff = CurYaw(GetCameraControl()) == -90 ? CameraMoveEff::RightToLeft : CameraMoveEff::LeftToRight;
    if (LevelObjBase* room = Room(room1Index)) ChangeCurLevelObj(room, eff, true);
}

bool LevelControl4::TapWindowBoxes() {
    eng::GameObject* boxes = windowBox.Get();
    if (boxes && boxes->IsActiveSelf()) GoToRoom2();
    else ShowDialog(DialogDataConst::cant_climp_up);
    return true;
}

// A single empty frame ends the check with false. Once all are filled the boxes still don't drop
// here; the drop waits for the camera's reset.
bool LevelControl4::TapArtBoard() {
    for (const auto& board : room1Arts)
        if (!board || !board->IsHavePainting()) return false;
    ShowDialog(DialogDataConst::fallen_obj);
    UnsubscribePutDown();  // one handler, however often the last frame reports
    if (EventDispatcher* events = EventDispatcher::Instance()) {
        events->AddEventListener(EventNameList::CameraResetPosEvent,
                                 EventDispatcher::EventHandler::Bind(this, &LevelControl4::PutDownWindowBox));
        isPutDownSubscribed = true;
    }
    return true;
}

void LevelControl4::PutDownWindowBox(const std::any&) {
    UnsubscribePutDown();
    // The delayed call holds a Ref instead of a bare pointer, so a level destroyed in the meantime
    // is noticed and skipped.
    eng::Ref<LevelControl4> self(this);
    Invoke([self] {
        if (LevelControl4* level = self.Get()) level->ActiveWindowBox();
    }, 0);
}

void LevelControl4::ActiveWindowBox() {
    eng::GameObject* boxes = windowBox.Get();
    if (!boxes) {
        eng::Log::Error("%s: the boxes under the window are gone", ContractName().c_str());
        return;
    }
    boxes->SetActive(true);
    if (AudioManager* audio = AudioManager::Instance())
        audio->PlayVoice(AudioManager::BOXES_DOWN, AudioType::Variable, nullptr, false, ClipType::Sound);
}

// Does nothing when no listener is held, so callers needn't check first. Bind must name the same
// object and method as in TapArtBoard for the dispatcher to match the two.
void LevelControl4::UnsubscribePutDown() {
    if (!isPutDownSubscribed) return;
    isPutDownSubscribed = false;
    if (EventDispatcher* events = EventDispatcher::Instance())
        events->RemoveEventListener(EventNameList::CameraResetPosEvent,
                                    EventDispatcher::EventHandler::Bind(this, &LevelControl4::PutDownWindowBox));
}

bool LevelControl4::TapChair() {
    if (isChairMoveOut) return false;
    isChairMoveOut = true;
    return true;
}

void LevelControl4::RepairKey(eng::Ref<eng::GameObject>& key, int buttonId) {
    eng::GameObject* k = key.Get();
    // The refusals come before UseCurProp, which spends the selected item: a key already in place
    // or a wrong item costs the player nothing.
    if (!k || k->IsActiveSelf() || !IsSelectProp(buttonId)) return;
    UseCurProp();
    k->SetActive(true);
}

void LevelControl4::TapTieLock() {
    if (!IsSelectProp(GamePropConst::ID_KEY_GREEN)) {
        ShowDialog(DialogDataConst::locked);
        return;
    }
    UseCurProp();
    if (eng::GameObject* lock = tie_lock_room1.Get()) eng::Destroy(lock);
    tie_lock_room1.Reset();
    if (RotateObj* pallet = palletGate.Get()) pallet->Interactive();
    else eng::Log::Error("%s: the lock is open but there is no pallet to swing", ContractName().c_str());
    // Set even when the pallet is missing, so the ladder can still finish the level.
    isDiJiaoOpen = true;
}

}  // namespace game

using game::LevelControl4;
// The scene objects are left out because the constructor's Hold calls find them by path, and
// room1Arts because InitRoom1 rebuilds it.
ENG_REGISTER_COMPONENT(LevelControl4, LevelBaseControl, ENG_FIELD(LevelControl4, isDiJiaoOpen),
                       ENG_FIELD(LevelControl4, room1Index), ENG_FIELD(LevelControl4, room2Index),
                       ENG_FIELD(LevelControl4, isChairMoveOut), ENG_FIELD(LevelControl4, test2),
                       ENG_FIELD(LevelControl4, test1));
