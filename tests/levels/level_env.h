#pragma once
// Ground of the level tests: the real game from its first scene (main menu) on a fresh data
// folder, played headless by taps through the UI and the level camera. Works for any level:
//
//   StartGame(); PassLevels(2); EnterLevelFromMenu(3);   // or EnterLevel(3): straight in, no menus
//   ASSERT_TRUE(TapObj(LevelObjsPath() + "room1/Container/clock"));
//   ASSERT_TRUE(TapPanelPart(game::UIType::GamePanel, "pauseBtn"));
//   EXPECT_TRUE(Passed(3)); EXPECT_EQ(MemorialRecord(3), 3);
//
// A level's own script is reached with LevelAs<game::LevelControl3>().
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
class LevelBaseControl;
struct LevelData;
}  // namespace game

namespace leveltest {

// Where a finger taps a scene object (path from the scene root): its middle, else, when something
// stands in front, the first point of its bounds that shows it; false with the reason.
bool VisiblePointOf(eng::Harness& harness, const std::string& path, eng::Vec2& p, std::string& why);

class LevelTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The first scene as the program loads it: managers, then the main menu.
    void StartGame();
    // Main menu → level selection → level `num` (its scene loaded and two frames run). On a
    // fresh data folder only level 1 can be started: PassLevels(num - 1) first for a later one.
    void EnterLevelFromMenu(int num);
    // Levels 1 to upTo count as passed (stored), as the replay command "passed" does.
    void PassLevels(int upTo);
    // Shortcut for tests of the level itself: StartGame, then the level scene via the level
    // manager, exactly as the selection does (its story and guide still open as they would).
    void EnterLevel(int num);

    bool IsOpen(game::UIType type) const;
    bool WaitPanel(game::UIType type, float seconds = 5);
    bool WaitNoPanel(game::UIType type, float seconds = 5);
    // A tap at the centre of a shown UI element; false (test failure) when something else is there.
    bool TapUi(eng::GameObject* obj);
    bool TapPanelPart(game::UIType type, const std::string& path);
    // A tap on a UI element by its path from the scene root ("GamePanel(Clone)/pauseBtn").
    bool TapUiPath(const std::string& path);
    // A tap on a scene object through the level camera (path from the scene root).
    bool TapObj(const std::string& path);
    // The scene path of the current level's "levelObjs" with a trailing '/' ("Level1/levelObjs/").
    std::string LevelObjsPath() const;
    // Taps the screen middle until the dialog box is hidden (at most n taps).
    void DismissDialog(int n = 12);
    // Story (on a first visit), the five guide pages, the opening dialog.
    void PassStory();
    void PassGuide();
    // Turns the level camera by one swipe; dir +1 = yaw +90 (a swipe to the right), -1 = yaw -90.
    void Turn(int dir);
    // Waits until the camera has no move running.
    void SettleCamera();
    // Steps most playthroughs take: the dialog box types the text of `key`; the prop message panel
    // closed with its button; a prop taken by a tap; a close-up entered, or left with the back button;
    // `n` taps on one object, 0.4 s apart.
    bool Says(const std::string& key) const { return LastDialog().find(Lang(key)) != std::string::npos; }
    void CloseProp();
    void Take(const std::string& path);
    void Focus(const std::string& path);
    void Back();
    void Taps(const std::string& path, int n);

    // The running level's controller, or null; LevelAs<T> as the level's own class.
    game::LevelBaseControl* Level() const;
    template <class T>
    T* LevelAs() const {
        return dynamic_cast<T*>(Level());
    }
    // The stored records of level `num` (by its number in the level table).
    std::shared_ptr<game::LevelData> Record(int num) const;
    bool Passed(int num) const;
    float FastestTime(int num) const;  // seconds; 0 when there is no record
    int MemorialRecord(int num) const;
    int Eyes() const;
    std::string LastDialog() const;   // what the dialog box types (its whole string), "" when hidden
    std::string Lang(const std::string& key) const;
    std::vector<int> Inventory() const;
    void SelectProp(int id);          // taps the inventory slot of that prop
    // Plays a replay file from the first scene at the window's size (1280x720), as
    // `roomlock --replay` does: every event line, and the steps that failed (a tap on a missing
    // object, a time-out). Call it on the fresh data folder of SetUp.
    struct ReplayRun {
        std::vector<std::string> lines;
        int failures = 0;
        bool done = false;  // every line of the file was played
        bool Has(const std::string& part) const;
    };
    // `width` x `height` is the screen; a `step` above 0 replaces the file's frame step.
    ReplayRun PlayReplay(const std::string& file, int width = 1280, int height = 720, float step = 0);
    int ErrorsContaining(const std::string& part) const;
    const std::vector<std::string>& Errors() const { return errors; }

    std::unique_ptr<eng::Harness> harness;
    std::string dataDir;

private:
    std::vector<std::string> errors;
    std::vector<std::string> savedRoots;
};

}  // namespace leveltest
