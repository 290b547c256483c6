#pragma once
// Ground of the puzzle tests: a headless level with the managers it needs (panel stack, level
// manager, prop, language and dialog tables), a fixture level script that records what the
// objects tell it and the props handed over, and helpers to hold a prop and to tap objects
// through the level camera. Each suite picks its fixture folder and its level script.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/harness/Harness.h"
#include "game/level/LevelBaseControl.h"

namespace eng {
class GameObject;
}

namespace game {
class GamePanel;
}

namespace puzzletest {

// Records every name it is told and every prop handed over; answers false for names in `refuse`.
class RecordingLevelControl : public game::LevelBaseControl {
public:
    std::vector<std::string> told;
    std::set<std::string> refuse;
    std::vector<int> gotProps;
    using game::LevelBaseControl::GetGameProp;
    bool DoInteractObjLogic(const std::string& name) override;
    void GetGameProp(std::shared_ptr<game::GamePropData> propData) override;
    int TimesTold(const std::string& name) const;
};

struct EnvOptions {
    std::string fixtureDir;    // folder under tests/fixtures/puzzles holding Scenes/
    std::type_index control;   // the level script the fixture scenes carry
    bool loopbackAudio = false;  // sounds run on the game clock, silently
    bool noNativeSdk = false;    // no store or advert backend answers
};

class PuzzleEnv : public ::testing::Test {
protected:
    explicit PuzzleEnv(EnvOptions options) : options_(std::move(options)) {}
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
    RecordingLevelControl* level = nullptr;

private:
    EnvOptions options_;
    std::vector<std::string> errors_;
    std::vector<std::string> savedRoots_;
    std::string prefsDir_;
};

template <class T>
T* PuzzleEnv::Comp(const std::string& path) const {
    eng::GameObject* o = Obj(path);
    return o ? o->GetComponent<T>() : nullptr;
}

}  // namespace puzzletest

// The suites under the names their tests use; the level scripts are registered under these names
// because the fixture scenes refer to them.
namespace simpletest {
class SimpleLevelControl : public puzzletest::RecordingLevelControl {};
class SimpleTest : public puzzletest::PuzzleEnv {
protected:
    SimpleTest() : PuzzleEnv({"simple", typeid(SimpleLevelControl), /*loopbackAudio=*/true}) {}
};
}  // namespace simpletest

namespace mechtest {
class MechLevelControl : public puzzletest::RecordingLevelControl {};
class MechTest : public puzzletest::PuzzleEnv {
protected:
    MechTest() : PuzzleEnv({"mech", typeid(MechLevelControl)}) {}
};
}  // namespace mechtest

namespace cubestest {
class CubesLevelControl : public puzzletest::RecordingLevelControl {};
class PuzzleTest : public puzzletest::PuzzleEnv {
protected:
    // fixtureDir: the folder under tests/fixtures/puzzles holding Scenes/.
    explicit PuzzleTest(std::string fixtureDir)
        : PuzzleEnv({std::move(fixtureDir), typeid(CubesLevelControl), false, /*noNativeSdk=*/true}) {}
};
}  // namespace cubestest

namespace lockstest {
class LocksLevelControl : public puzzletest::RecordingLevelControl {};
class LocksTest : public puzzletest::PuzzleEnv {
protected:
    LocksTest() : PuzzleEnv({"locks", typeid(LocksLevelControl), false, /*noNativeSdk=*/true}) {}
    void Seconds(float s) { h->Seconds(s); }
    int SoundsPlayed(const std::string& name) const { return PlayingSounds(name); }
};
}  // namespace lockstest
