#pragma once
// RoomControl: a view enclosed by four walls ("walls", first four children). For each facing of
// the camera two walls are down (shown) and two are up (raised and hidden).
#include <array>

#include "game/level/LevelObjBase.h"

namespace game {

class WallControl;
class LevelBaseControl;

class RoomControl : public LevelObjBase {
public:
    std::array<eng::Ref<WallControl>, 4> wallControls;

    // Walls at once for the camera's current facing.
    void RefreshWall();
    // Walls animated to the state of the camera's current facing.
    void ChangeWall();
    // Which walls are down at a facing (k*90 → k and k+1); false when the facing is not a multiple of 90.
    static bool WallsDownFor(float curRoateY, std::array<bool, 4>& down);

protected:
    void Awake() override;
    void Start() override;

private:
    CameraControl* Camera();
    eng::Ref<CameraControl> cameraControl;
    eng::Ref<LevelBaseControl> curLevelControl;
};

}  // namespace game
