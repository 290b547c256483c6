#pragma once
// What the tests of levels 2, 3 and 8 share on top of the level environment: paths below the
// level's first view, a tap that must land on its target, and the dialog by its id.
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "game/level/CameraControl.h"
#include "game/level/LevelBaseControl.h"
#include "game/level/LevelManager.h"
#include "tests/levels/level_env.h"

namespace leveltest {

class RoomLevelTest : public LevelTest {
protected:
    // The shared EnterLevel, then paths below "<Level>/levelObjs/room1/".
    void EnterLevel(int num);
    // A tap on a scene object below the level's first view ("<Level>/levelObjs/room1/" + path).
    bool Tap(const std::string& path);
    eng::GameObject* Obj(const std::string& path) const;
    std::string Dialog() const;
    bool Says(int dialogId) const;
    void Dismiss();
    void Take(const std::string& path);
    std::string root;
};

}  // namespace leveltest
