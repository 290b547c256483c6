#pragma once
// LevelControl4: the study and the workshop. The missing paintings bring a stack of boxes down
// under the high window of room 1, the way over them into room 2; the chair there jams the door
// between the rooms; the code machine of room 2 misses two keys; the green key unties the pallet
// of room 1 and the ladder under it is the way out.
#include <any>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/level/LevelBaseControl.h"

namespace game {

class ArtBoard;
class Gate;
class RotateObj;

class LevelControl4 : public LevelBaseControl {
public:
    bool isDiJiaoOpen = false;     // the pallet over the ladder has swung open
    int room1Index = 0;            // room 1 in allLevelObjs
    int room2Index = 1;            // room 2 in allLevelObjs
    bool isChairMoveOut = false;   // the chair that jams the door of room 2 was pulled away
    bool test2 = false;            // debugging: set in the scene to walk to room 2 (cleared at once)
    bool test1 = false;            // debugging: set in the scene to walk to room 1 (cleared at once)

    eng::Ref<RotateObj> passDoorPanel;          // room 1 "Container/Door_panel"
    eng::Ref<eng::Transform> room1Paintings;    // room 1 "walls/wall1/paintings"
    std::vector<eng::Ref<ArtBoard>> room1Arts;  // every frame below room1Paintings
    eng::Ref<eng::GameObject> windowBox;        // room 1 "walls/wall2/windowBoxes/box_props_on"
    eng::Ref<RotateObj> palletGate;             // room 1 "Container/Pallet_props"
    eng::Ref<eng::GameObject> tie_lock_room1;   // room 1 "Container/Pallet_props/checkFocus/tie_lock_room1"
    eng::Ref<Gate> gateRoom1;                   // room 1 "walls/wall2/door_props_room1"
    eng::Ref<RotateObj> passLockPanel;          // room 2 ".../Password machine/password_panel_props"
    eng::Ref<eng::GameObject> passLockKey5;     // room 2 ".../passwordLockRoom2/keyBoard/5"
    eng::Ref<eng::GameObject> passLockKey8;     // room 2 ".../passwordLockRoom2/keyBoard/8"

    LevelControl4();

    void InitRoom1();
    void InitRoom2();
    // Camera back in the room after the last painting: the boxes come down on the next frame.
    void PutDownWindowBox(const std::any& data);
    void ActiveWindowBox();
    bool IsWaitingForCameraReset() const { return isPutDownSubscribed; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    LevelObjBase* Room(int index) const;
    void GoToRoom2();
    void GoToRoom1();
    bool TapWindowBoxes();
    bool TapArtBoard();
    bool TapChair();
    void RepairKey(eng::Ref<eng::GameObject>& key, int buttonId);
    void TapTieLock();
    void UnsubscribePutDown();

    bool isPutDownSubscribed = false;
};

}  // namespace game
