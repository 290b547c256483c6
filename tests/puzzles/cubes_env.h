#pragma once
// Ground of the sliding-cube and spark-plug tests: a headless level with the managers it needs,
// a fixture level script that records what the puzzles tell it, and helpers to hold a prop and
// tap objects through the level camera.
#include <gtest/gtest.h>

#include <memory>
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

namespace cubestest {

// Records every name it is told and every prop handed back.
class CubesLevelControl : public game::LevelBaseControl {
public:
    std::vector<std::string> told;
    std::vector<int> gotProps;
    using game::LevelBaseControl::GetGameProp;
    bool DoInteractObjLogic(const std::string& name) override;
    void GetGameProp(std::shared_ptr<game::GamePropData> propData) override;
    int TimesTold(const std::string& name) const;
};

class PuzzleTest : public ::testing::Test {
protected:
    // fixtureDir: the folder under tests/fixtures/puzzles holding Scenes/.
    explicit PuzzleTest(std::string fixtureDir) : fixtureDir_(std::move(fixtureDir)) {}
    void SetUp() override;
    void TearDown() override;

    // Loads Scenes/<name> and runs two frames.
    void Load(const std::string& scene);
    eng::GameObject* Obj(const std::string& path) const;  // under "Level/levelObjs/Room/"
    template <class T>
    T* Comp(const std::string& path) const;
    bool Tap(const std::string& path);  // TapObject under the room, then one frame
    // Puts a prop in the inventory and selects it (the prop panel is closed).
    void Hold(int propId);
    void ClosePropPanel();
    size_t InventoryCount() const;
    game::GamePanel* Panel() const;
    int ErrorsContaining(const std::string& part) const;

    std::unique_ptr<eng::Harness> h;
    CubesLevelControl* level = nullptr;

private:
    std::string fixtureDir_;
    std::vector<std::string> errors_;
    std::vector<std::string> savedRoots_;
    std::string prefsDir_;
};

template <class T>
T* PuzzleTest::Comp(const std::string& path) const {
    eng::GameObject* o = Obj(path);
    return o ? o->GetComponent<T>() : nullptr;
}

}  // namespace cubestest
