/*
 * Works out from the camera's turn which two of the four walls are lowered. WallsDownFor holds the
 * mapping; RefreshWall applies it at once and ChangeWall with moves, and both leave the walls as
 * they are when the facing is refused. Awake binds the walls by child order, so reordering the
 * children of "walls" changes which sides open.
 */
#include "game/level/RoomControl.h"

#include "engine/scene/GameObject.h"
#include "engine/serialize/FieldIO.h"
#include "game/level/CameraControl.h"
#include "game/level/LevelBaseControl.h"
#include "game/level/LevelManager.h"
#include "game/level/WallControl.h"

namespace game {

void RoomControl::Awake() {
    LevelObjBase::Awake();
    eng::Transform* walls = transform->Find("walls");
    if (!walls || walls->childCount() < 4) {
        eng::Log::Error("%s: a room needs \"walls\" with four children", transform->GetPath().c_str());
        return;
    }
    for (int i = 0; i < 4; i++) {
        wallControls[i] = walls->GetChild(i)->GetComponent<WallControl>();
        if (!wallControls[i]) eng::Log::Error("%s: wall %d has no WallControl", transform->GetPath().c_str(), i);
    }
}

void RoomControl::Start() { RefreshWall(); }

// Looks the references up on first use and tries again on later calls while they are empty, so a
// room may ask before the level has its camera. The result can still be null, and callers then
// take the facing as 0.
CameraControl* RoomControl::Camera() {
    if (!cameraControl)
        if (LevelManager* m = LevelManager::Instance()) cameraControl = m->GetCurLevelCamera();
    if (!curLevelControl)
        if (LevelManager* m = LevelManager::Instance()) curLevelControl = m->GetCurLevelControl();
    return cameraControl.Get();
}

bool RoomControl::WallsDownFor(float curRoateY, std::array<bool, 4>& down) {
    // -90 becomes 270, so k is 3 and walls 3 and 0 are down; 90.7 is cut to 90 and gives walls 1
    // and 2. At 45 the result is false and the array stays untouched.
    int facing = static_cast<int>(curRoateY);  // the fraction dropped
    if (facing < 0) facing += 360;
    if (facing % 90 != 0 || facing >= 360) return false;
    int k = facing / 90;
    for (int i = 0; i < 4; i++) down[i] = (i == k || i == (k + 1) % 4);
    return true;
}

void RoomControl::RefreshWall() {
    CameraControl* cam = Camera();
    std::array<bool, 4> down{};
    if (!WallsDownFor(cam ? cam->curRoateY : 0, down)) return;
    for (int i = 0; i < 4; i++)
        if (WallControl* w = wallControls[i].Get()) down[i] ? w->SetDownPos() : w->SetUpPos();
}

void RoomControl::ChangeWall() {
    CameraControl* cam = Camera();
    std::array<bool, 4> down{};
    if (!WallsDownFor(cam ? cam->curRoateY : 0, down)) return;
    for (int i = 0; i < 4; i++)
        if (WallControl* w = wallControls[i].Get()) down[i] ? w->MoveDown() : w->MoveUp();
}

}  // namespace game

using game::RoomControl;
ENG_REGISTER_COMPONENT(RoomControl, LevelObjBase);
