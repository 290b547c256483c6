#pragma once
// LevelControl7: four rooms in a row joined by doorways, each doorway a gate on either side
// powered by spark-plug boxes. The script keeps the two gates of a doorway in step (the far one
// at once, the near one animated once the camera is back from the box), walks the player from
// room to room, slides the bookcase aside after the code box, opens the drawer after the slider
// lock and opens the two end gates when the final plug lock is solved.
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "game/core/EventDispatcher.h"
#include "game/level/LevelBaseControl.h"

namespace game {

class Gate;
class MoveObj;

class LevelControl7 : public LevelBaseControl {
public:
    eng::Ref<MoveObj> moveGuiZi;          // view 0 "walls/wall1/bookcase_2": hides the way to room 2
    bool isOpenRoom1_room2 = false;       // the code box is solved: the way to room 2 is open for good
    eng::Ref<eng::GameObject> circleSpark;  // view 0 "walls/wall1/bookcase_1/book_01_props/Round key"
    eng::Ref<Gate> finalGate1;            // view 0 "walls/wall3/endGate1"
    eng::Ref<Gate> finalGate2;            // view 0 "walls/wall3/endGate2"
    eng::Ref<Gate> room2_room3_gate1;     // view 1 "walls/wall1/room2_room3_Gate1"
    eng::Ref<Gate> room2_room3_gate2;     // view 1 "walls/wall1/room2_room3_Gate2"
    eng::Ref<Gate> room3_room2_gate1;     // view 2 "walls/wall3/room3_room2_Gate1"
    eng::Ref<Gate> room3_room2_gate2;     // view 2 "walls/wall3/room3_room2_Gate2"
    eng::Ref<Gate> room3_room4_gate;      // view 2 "walls/wall1/room3_room4_Gate"
    eng::Ref<Gate> room4_room3_gate;      // view 3 "walls/wall3/room4_room3_Gate"
    eng::Ref<MoveObj> chouTi;             // view 3 "walls/wall2/Drawer/chouti": the drawer

    LevelControl7();

    using LevelBaseControl::GetGameProp;
    // The circle plug leaves room 1's book when it is taken; then the base behaviour.
    void GetGameProp(std::shared_ptr<GamePropData> propData) override;

    void InitRoom1();
    void InitRoom2();
    void InitRoom3();
    void InitRoom4();

    // A box reported its near gate's name + "_Spark_Open" / "_Spark_Close".
    void OpenGate(const std::string& gateName);
    void CloseGate(const std::string& gateName);
    // One-shot handler of the camera's return after the code box: the bookcase moves next frame.
    void PhysGuizi(const std::any& data);
    void MoveGuiZi();

    // Doorway handlers still waiting for the camera to come back (tests).
    size_t WaitingDoorwayCount() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // The two gates of the doorway a box names by its near gate ("roomA_roomB_GateN").
    struct Doorway {
        const char* nearName;
        eng::Ref<Gate>* nearGate;
        eng::Ref<Gate>* farGate;
    };
    const Doorway* FindDoorway(const std::string& gateName) const;
    void ChangeDoorway(const std::string& gateName, bool isOpen);
    // The camera is back from the box's close-up: the near gate turns and its line is typed.
    void FinishDoorway(ListenerId id, Gate* nearGate, bool isOpen);
    // Walks into view `view`; `isForward` picks which yaw slides the camera right to left.
    void GoToRoom(int view, bool isForward);
    void OpenFinalGates();

    std::vector<Doorway> doorways;
    std::vector<ListenerId> doorwayListeners;  // one per doorway change still waiting, in event order
    bool isPhysGuiziWaiting = false;
};

}  // namespace game
