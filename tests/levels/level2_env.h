#pragma once
// What the tests of levels 2, 3 and 8 share on top of the level environment: entering a level by
// its number, the running script whatever its class, the dialog, the inventory and a tap that
// waits for the camera.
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
    // Managers, then level `num` through the level manager, as the selection does.
    void EnterLevel(int num);
    game::LevelBaseControl* Base() const { return game::LevelManager::Instance()->GetCurLevelControl(); }
    template <class T>
    T* Script() const { return dynamic_cast<T*>(Base()); }
    void Settle();
    // A tap on a scene object below the level's first view ("<Level>/levelObjs/room1/" + path).
    bool Tap(const std::string& path);
    eng::GameObject* Obj(const std::string& path) const;
    std::string Dialog() const;
    bool Says(int dialogId) const;
    void Dismiss();
    void Take(const std::string& path);
    void CloseProp();
    void Back();
    void Turn(int dir);
    std::string root;
};

}  // namespace leveltest
