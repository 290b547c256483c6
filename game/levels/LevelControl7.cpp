/*
 * Links four rooms through paired gates, a sliding bookcase and the final exit. Each lock reports
 * by event name, and the constructor routes that name to a handler. Changes the player should see
 * are held back until the camera leaves its close-up: the bookcase through PhysGuizi and a
 * routine, a gate through a one-shot listener per change. Walking between rooms goes through
 * GoToRoom, which picks the slide from the camera's yaw. OnDestroy must drop whatever is still
 * waiting.
 */
#include "game/levels/LevelControl7.h"

#include "engine/base/Log.h"
#include "engine/scene/Transform.h"
#include "engine/serialize/FieldIO.h"
#include "engine/time/Routine.h"
#include "game/core/EventDispatcher.h"
#include "game/data/DialogDataConst.h"
#include "game/data/GamePropConst.h"
#include "game/data/GamePropData.h"
#include "game/interactive/Gate.h"
#include "game/interactive/MoveObj.h"
#include "game/level/CameraControl.h"
#include "game/level/LevelObjBase.h"

namespace game {

namespace {
// These values index allLevelObjs and also tell Hold which view a path belongs to, so they must
// follow the order of the views.
constexpr int ROOM1 = 0, ROOM2 = 1, ROOM3 = 2, ROOM4 = 3;  // views, in scene order

// Going on into the next room slides the camera right to left when facing straight ahead;
// going back, when facing straight behind.
CameraMoveEff MoveEffFor(float curRoateY, bool isForward) {
    // Going forward, yaw 0 gives RightToLeft and 90 gives LeftToRight; going back, 180 gives
    // RightToLeft and 0 gives LeftToRight. Both 180 and -180 are tested because they are the same
    // heading.
    bool straight = isForward ? curRoateY == 0 : (curRoateY == 180 || curRoateY == -180);
    return straight ? CameraMoveEff::RightToLeft : CameraMoveEff::LeftToRight;
}

// A lock opens it once; a second solve, or a tap, never shuts it again.
void OpenOnce(MoveObj* obj) {
    if (obj->curMoveStatus == MoveStatus::Oringin) obj->Interactive();
}

// The Ref is taken by value so that it is copied into the coroutine's frame; a reference would
// point to PhysGuizi's temporary, gone by the time the routine resumes. The level is looked up
// again after the wait, as it may have been destroyed.
eng::Routine NextFrameThen(eng::Ref<LevelControl7> self) {
    co_await eng::NextFrame{};
    if (LevelControl7* level = self.Get()) level->MoveGuiZi();
}
}  // namespace

LevelControl7::LevelControl7() {
    Hold(moveGuiZi, "moveGuiZi", "walls/wall1/bookcase_2", ROOM1);
    Hold(circleSpark, "circleSpark", "walls/wall1/bookcase_1/book_01_props/Round key", ROOM1);
    Hold(finalGate1, "finalGate1", "walls/wall3/endGate1", ROOM1);
    Hold(finalGate2, "finalGate2", "walls/wall3/endGate2", ROOM1);
    Hold(room2_room3_gate1, "room2_room3_gate1", "walls/wall1/room2_room3_Gate1", ROOM2);
    Hold(room2_room3_gate2, "room2_room3_gate2", "walls/wall1/room2_room3_Gate2", ROOM2);
    Hold(room3_room2_gate1, "room3_room2_gate1", "walls/wall3/room3_room2_Gate1", ROOM3);
    Hold(room3_room2_gate2, "room3_room2_gate2", "walls/wall3/room3_room2_Gate2", ROOM3);
    Hold(room3_room4_gate, "room3_room4_gate", "walls/wall1/room3_room4_Gate", ROOM3);
    Hold(room4_room3_gate, "room4_room3_gate", "walls/wall3/room4_room3_Gate", ROOM4);
    Hold(chouTi, "chouTi", "walls/wall2/Drawer/chouti", ROOM4);

    // Each passage has two rows, one per side, with near and far swapped: six rows for three
    // passages. The rows store addresses of the Ref fields, not their targets, so they can be
    // filled before the fields are resolved. They are tied to this object's own place in memory.
    doorways = {
        {"room2_room3_Gate1", &room2_room3_gate1, &room3_room2_gate1},
        {"room3_room2_Gate1", &room3_room2_gate1, &room2_room3_gate1},
        {"room2_room3_Gate2", &room2_room3_gate2, &room3_room2_gate2},
        {"room3_room2_Gate2", &room3_room2_gate2, &room2_room3_gate2},
        {"room3_room4_Gate", &room3_room4_gate, &room4_room3_gate},
        {"room4_room3_Gate", &room4_room3_gate, &room3_room4_gate},
    };
    for (const Doorway& d : doorways) {
        // The handlers capture their own copy of the name, as the loop variable is gone when they
        // run. The first row gives "room2_room3_Gate1_Spark_Open" and its closing twin.
        std::string gate = d.nearName;
        On(gate + "_Spark_Open", [this, gate] { OpenGate(gate); });
        On(gate + "_Spark_Close", [this, gate] { CloseGate(gate); });
    }

    On("password BOX_UnLock", [this] {
        ShowDialog(DialogDataConst::obj_be_moving);
        // Set at once, though the bookcase moves later: the trapezoidal key and the way to room 2
        // depend on this flag, not on the bookcase's position. The waiting flag below keeps a
        // repeated solve from adding a second listener.
        isOpenRoom1_room2 = true;
        if (!isPhysGuiziWaiting) {
            isPhysGuiziWaiting = true;
            EventDispatcher::Instance()->AddEventListener(EventNameList::CameraResetPosEvent,
                                                          EventDispatcher::EventHandler::Bind(this, &LevelControl7::PhysGuizi));
        }
    });
    On("Trapezoidal key", [this] { return isOpenRoom1_room2; });
    // The bookcase and the drawer move only for their locks: a tap of their own changes nothing.
    On({"bookcase_2", "chouti"}, [] { return false; });
    On("MoveLock_MoveLock_Unlock", [this] {
        if (MoveObj* drawer = chouTi.Get()) OpenOnce(drawer);
        else eng::Log::Error("%s: the slider lock is solved but there is no drawer to open", ContractName().c_str());
    });
    On("SparkPlugLock_Spark_Unlock", [this] { OpenFinalGates(); });
    On({"endGate1_In_Gate", "endGate2_In_Gate"}, [this] { FinishLevel(); });

    On("room1-rom2Gate", [this] {
        if (isOpenRoom1_room2) GoToRoom(ROOM2, true);
    });
    On("room2_room1Gate", [this] { GoToRoom(ROOM1, false); });
    On({"room2_room3_Gate1_In_Gate", "room2_room3_Gate2_In_Gate"}, [this] { GoToRoom(ROOM3, true); });
    On({"room3_room2_Gate1_In_Gate", "room3_room2_Gate2_In_Gate"}, [this] { GoToRoom(ROOM2, false); });
    On("room3_room4_Gate_In_Gate", [this] { GoToRoom(ROOM4, true); });
    On("room4_room3_Gate_In_Gate", [this] { GoToRoom(ROOM3, false); });
}

void LevelControl7::Awake() {
    LevelBaseControl::Awake();
    InitRoom1();
    InitRoom2();
    InitRoom3();
    InitRoom4();
}

// The held fields of each room are resolved by the base; nothing else to find.
void LevelControl7::InitRoom1() {}
void LevelControl7::InitRoom2() {}
void LevelControl7::InitRoom3() {}
void LevelControl7::InitRoom4() {}

void LevelControl7::OnDestroy() {
    // Nothing of this level may run when a later level's camera comes back from a close-up.
    EventDispatcher* events = EventDispatcher::Instance();
    if (isPhysGuiziWaiting)
        events->RemoveEventListener(EventNameList::CameraResetPosEvent, EventDispatcher::EventHandler::Bind(this, &LevelControl7::PhysGuizi));
    isPhysGuiziWaiting = false;
    // Takes off the doorway listeners, which were added with this object as owner. PhysGuizi was
    // added through Bind without a separate owner and is removed by its own call above.
    events->RemoveOwnedListeners(this);
    doorwayListeners.clear();
}

void LevelControl7::GetGameProp(std::shared_ptr<GamePropData> propData) {
    // The plug may come back from a box long after the book's copy is gone.
    if (propData && propData->id == GamePropConst::CIRCLE_SPARK_PLUG)
        if (eng::GameObject* spark = circleSpark.Get()) spark->SetActive(false);
    // The id has to be read before this line, since the move hands the pointer on and leaves
    // propData empty. A null item skips the test and still reaches the base.
    LevelBaseControl::GetGameProp(std::move(propData));
}

// The result points into doorways, which is filled in the constructor and not changed afterwards.
// An unknown name gives null.
const LevelControl7::Doorway* LevelControl7::FindDoorway(const std::string& gateName) const {
    for (const Doorway& d : doorways)
        if (gateName == d.nearName) return &d;
    return nullptr;
}

void LevelControl7::OpenGate(const std::string& gateName) { ChangeDoorway(gateName, true); }
void LevelControl7::CloseGate(const std::string& gateName) { ChangeDoorway(gateName, false); }

// The far gate, in the other room, is switched directly, while the near one waits for the camera.
// Opening "room3_room4_Gate" sets room4_room3_gate open now and calls SetOpen on room3_room4_gate
// at the reset. A missing far gate is logged but doesn't stop the near one.
void LevelControl7::ChangeDoorway(const std::string& gateName, bool isOpen) {
    const Doorway* doorway = FindDoorway(gateName);
    if (!doorway) {
        eng::Log::Error("%s: no doorway has the gate \"%s\"", ContractName().c_str(), gateName.c_str());
        return;
    }
    if (Gate* far = doorway->farGate->Get()) {
        if (isOpen) far->SetOpenDirect();
        else far->SetCloseDirect();
    } else {
        eng::Log::Error("%s: the far gate of \"%s\" is missing", ContractName().c_str(), gateName.c_str());
    }
    // Each change waits on its own, so several made in one close-up all happen on return.
    auto id = std::make_shared<ListenerId>();
    // The listener needs its own id, which is known only after the subscribing call returns. The
    // shared slot is therefore captured empty and filled by the assignment, before the event can
    // use it.
    eng::Ref<Gate> nearGate = *doorway->nearGate;
    *id = EventDispatcher::Instance()->AddEventListenerOnce(
        EventNameList::CameraResetPosEvent, this, [this, id, nearGate, isOpen] { FinishDoorway(*id, nearGate.Get(), isOpen); });
    doorwayListeners.push_back(*id);
}

void LevelControl7::FinishDoorway(ListenerId id, Gate* nearGate, bool isOpen) {
    // The id leaves the list first, so the list holds just the changes still pending. Two gates
    // changed in one close-up count as 2 until the camera resets.
    std::erase(doorwayListeners, id);
    if (nearGate) {
        if (isOpen) nearGate->SetOpen();
        else nearGate->SetClose();
    }
    ShowDialog(isOpen ? DialogDataConst::gate_open : DialogDataConst::gate_closed);
}

size_t LevelControl7::WaitingDoorwayCount() const { return doorwayListeners.size(); }

void LevelControl7::PhysGuizi(const std::any&) {
    if (!isPhysGuiziWaiting) return;
    isPhysGuiziWaiting = false;
    EventDispatcher::Instance()->RemoveEventListener(EventNameList::CameraResetPosEvent,
                                                     EventDispatcher::EventHandler::Bind(this, &LevelControl7::PhysGuizi));
    // The event merely starts the routine; the bookcase moves one frame after the camera's return.
    StartRoutine(NextFrameThen(eng::Ref<LevelControl7>(this)));
}

void LevelControl7::MoveGuiZi() {
    if (MoveObj* bookcase = moveGuiZi.Get()) OpenOnce(bookcase);
    else eng::Log::Error("%s: the code box is solved but there is no bookcase to move", ContractName().c_str());
}

void LevelControl7::OpenFinalGates() {
    // Each gate is tested on its own, so one missing gate doesn't keep the other shut.
    if (Gate* g = finalGate1.Get()) g->SetOpenDirect();
    if (Gate* g = finalGate2.Get()) g->SetOpenDirect();
    ShowDialog(DialogDataConst::gate_open);
}

// With three views, ROOM4 fails because 3 >= 3; an empty slot is refused too, and the player stays
// put. Without a camera the yaw counts as 0, which slides RightToLeft going forward and
// LeftToRight going back.
void LevelControl7::GoToRoom(int view, bool isForward) {
    if (view >= static_cast<int>(allLevelObjs.size()) || !allLevelObjs[view]) {
        eng::Log::Error("%s: there is no view %d to walk into", ContractName().c_str(), view);
        return;
    }
    CameraControl* cam = cameraControl.Get();
    ChangeCurLevelObj(allLevelObjs[view].Get(), MoveEffFor(cam ? cam->curRoateY : 0, isForward), true);
}

}  // namespace game

using game::LevelControl7;
// isPhysGuiziWaiting and the listener ids are left out because they belong to live subscriptions.
ENG_REGISTER_COMPONENT(LevelControl7, LevelBaseControl, ENG_FIELD(LevelControl7, isOpenRoom1_room2));
