#pragma once
// Ground of the level-7 tests: the level entered the way the selection enters it, with the
// helpers of the shared level environment; its taps wait for the camera to settle first.
#include <string>
#include <vector>

#include "game/levels/LevelControl7.h"
#include "tests/levels/level_env.h"

namespace leveltest {

// Scene paths of level 7, from the scene root.
inline const std::string L7_ROOT = "Level7/levelObjs/";
inline std::string L7Room(int room) { return L7_ROOT + "room" + std::to_string(room) + "/"; }
inline std::string L7Wall(int room, int wall) { return L7Room(room) + "walls/wall" + std::to_string(wall) + "/"; }

class Level7Test : public LevelTest {
protected:
    // Managers, level 6 passed, then the level scene through the level manager.
    void EnterLevel7();

    game::LevelControl7* Level7() const;
    // The index of the view the player stands in (room number - 1), -1 when none.
    int CurRoom() const;
    bool Tap(const std::string& path);
    void Take(const std::string& path);
    void Back();
    void Face(float yaw);  // turns by swipes until the camera's yaw is `yaw` (0, 90, 180, 270)
    // Plugs the plug `id` into the socket at `socketPath`, whose close-up is `focusPath`.
    void PlugIn(const std::string& focusPath, const std::string& socketPath, int id);
};

}  // namespace leveltest
