#pragma once
// Ground of the level tests: the real game from its first scene (main menu) on a fresh data
// folder, played headless by taps through the UI and the level camera.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/harness/Harness.h"
#include "game/ui/UIType.h"

namespace eng {
class GameObject;
}

namespace game {
class LevelControl1;
}

namespace leveltest {

class LevelTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The first scene as the program loads it: managers, then the main menu.
    void StartGame();
    // Main menu → level selection → level `num` (its scene loaded and two frames run).
    void EnterLevelFromMenu(int num);
    // Shortcut for tests of the level itself: managers, then the level scene via the level
    // manager, exactly as the selection does.
    void EnterLevel1Directly();

    bool IsOpen(game::UIType type) const;
    bool WaitPanel(game::UIType type, float seconds = 5);
    bool WaitNoPanel(game::UIType type, float seconds = 5);
    // A tap at the centre of a shown UI element; false (test failure) when something else is there.
    bool TapUi(eng::GameObject* obj);
    bool TapPanelPart(game::UIType type, const std::string& path);
    // A tap on a scene object through the level camera (path from the scene root).
    bool TapObj(const std::string& path);
    // Taps the screen middle until the dialog box is hidden (at most n taps).
    void DismissDialog(int n = 12);
    // Story (on a first visit), the five guide pages, the opening dialog.
    void PassStory();
    void PassGuide();
    // Turns the level camera by one swipe; dir +1 = yaw +90 (a swipe to the right), -1 = yaw -90.
    void Turn(int dir);
    // Waits until the camera has no move running.
    void SettleCamera();

    game::LevelControl1* Level() const;
    std::string LastDialog() const;   // what the dialog box types (its whole string), "" when hidden
    std::string Lang(const std::string& key) const;
    std::vector<int> Inventory() const;
    void SelectProp(int id);          // taps the inventory slot of that prop
    int ErrorsContaining(const std::string& part) const;
    const std::vector<std::string>& Errors() const { return errors; }

    std::unique_ptr<eng::Harness> harness;
    std::string dataDir;

private:
    std::vector<std::string> errors;
    std::vector<std::string> savedRoots;
};

// Level 1's scene paths, from the scene root.
inline const std::string L1_ROOT = "Level1/levelObjs/round1/Container/";

}  // namespace leveltest
