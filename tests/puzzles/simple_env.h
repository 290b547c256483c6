#pragma once
// Ground of the simple-object tests: a headless world with the managers a level needs (panel
// stack, level manager, prop, language and dialog tables), a fixture level script that records
// what the objects tell it, and helpers to hold a prop and to tap objects through the camera.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/Harness.h"
#include "game/level/LevelBaseControl.h"

namespace eng {
class GameObject;
}

namespace game {
class GamePanel;
}

namespace simpletest {

// Records every name it is told and every prop handed over; answers false for names in `refuse`.
class SimpleLevelControl : public game::LevelBaseControl {
public:
    std::vector<std::string> told;
    std::set<std::string> refuse;
    std::vector<int> gotProps;
    using game::LevelBaseControl::GetGameProp;
    bool DoInteractObjLogic(const std::string& name) override;
    void GetGameProp(std::shared_ptr<game::GamePropData> propData) override;
    int TimesTold(const std::string& name) const;
};

class SimpleTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads Scenes/<name> from the fixture folder and runs two frames.
    void Load(const std::string& scene);
    eng::GameObject* Obj(const std::string& path) const;  // under "Level/levelObjs/Room/"
    template <class T>
    T* Comp(const std::string& path) const;
    bool Tap(const std::string& path);  // TapObject under the room, then one frame
    // Puts a prop of that id in the inventory and selects it (the prop panel is closed).
    void Hold(int propId);
    void ClosePropPanel();
    size_t InventoryCount() const;
    game::GamePanel* Panel() const;
    int ErrorsContaining(const std::string& part) const;
    // Pooled sources now playing a clip whose name contains `sound`.
    int PlayingSounds(const std::string& sound) const;

    std::unique_ptr<eng::Harness> h;
    SimpleLevelControl* level = nullptr;

private:
    std::vector<std::string> errors_;
    std::vector<std::string> savedRoots_;
    std::string prefsDir_;
};

template <class T>
T* SimpleTest::Comp(const std::string& path) const {
    eng::GameObject* o = Obj(path);
    return o ? o->GetComponent<T>() : nullptr;
}

}  // namespace simpletest
