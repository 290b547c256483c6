#pragma once
// Ground of the lock tests: a headless level with the managers a lock needs, a fixture level
// script that records what the locks tell it and the dialogs it is asked to show, and taps
// through the level camera.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Harness.h"
#include "game/level/LevelBaseControl.h"

namespace eng {
class GameObject;
}

namespace lockstest {

class LocksLevelControl : public game::LevelBaseControl {
public:
    std::vector<std::string> told;
    bool DoInteractObjLogic(const std::string& name) override;
    int TimesTold(const std::string& name) const;
};

class LocksTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads Scenes/<name> from the lock fixtures and runs two frames.
    void Load(const std::string& scene);
    eng::GameObject* Obj(const std::string& path) const;  // under "Level/levelObjs/Room/"
    template <class T>
    T* Comp(const std::string& path) const;
    bool Tap(const std::string& path);  // TapObject under the room, then one frame
    void Seconds(float s);
    int ErrorsContaining(const std::string& part) const;
    int SoundsPlayed(const std::string& name) const;  // pooled sources playing that clip now

    std::unique_ptr<eng::Harness> h;
    LocksLevelControl* level = nullptr;

private:
    std::vector<std::string> errors_;
    std::vector<std::string> savedRoots_;
    std::string prefsDir_;
};

template <class T>
T* LocksTest::Comp(const std::string& path) const {
    eng::GameObject* o = Obj(path);
    return o ? o->GetComponent<T>() : nullptr;
}

}  // namespace lockstest
