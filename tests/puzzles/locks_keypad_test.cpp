// The keypad lock, typed on by taps through the level camera.
#include <string>

#include "engine/scene/GameObject.h"
#include "game/interactive/PasswordKey.h"
#include "game/interactive/PasswordLock.h"
#include "game/hud/GamePanel.h"
#include "game/story/DialogPanel.h"
#include "tests/puzzles/puzzle_env.h"

using namespace lockstest;
using namespace game;

namespace {

class LocksKeypadTest : public LocksTest {
protected:
    void SetUp() override {
        LocksTest::SetUp();
        Load("locks_keypad");
        // A dialog already open after loading would otherwise be counted by the first DialogShown
        // as a refusal.
        HideDialog();
        lock = Comp<PasswordLock>("keypad");
        ASSERT_NE(lock, nullptr);
    }
    // Looked up afresh on each call, and null while the level, its panel or the dialog is missing.
    DialogPanel* Dialog() const {
        GamePanel* panel = level ? level->GetGamePanel() : nullptr;
        return panel ? panel->GetDialogPanel() : nullptr;
    }
    void HideDialog() {
        if (Dialog()) Dialog()->gameObject->SetActive(false);
    }
    // Reading also resets: the dialog is hidden again, so a second call returns false until a new
    // one appears.
    bool DialogShown() {
        bool shown = Dialog() && Dialog()->gameObject->IsActiveSelf();
        HideDialog();
        return shown;
    }
    // Digits tap their key, 'E' the enter key, 'C' the clear key.
    void Type(const std::string& keys) {
        // Other characters go into the key name unchanged, so '7' taps key_7. A missed tap ends
        // the typing but returns only from this helper.
        for (char c : keys) {
            std::string key = c == 'E' ? "enter" : c == 'C' ? "clear" : std::string(1, c);
            ASSERT_TRUE(Tap("keypad/keys/key_" + key)) << key;
        }
    }
    PasswordLock* lock = nullptr;
};

TEST_F(LocksKeypadTest, KeysAreWiredToTheLockAndTheLockLetsTapsThrough) {
    auto* key = Comp<PasswordKey>("keypad/keys/key_7");
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->passWordLock.Get(), lock);
    EXPECT_EQ(key->parentInteractive.Get(), lock);
    EXPECT_EQ(lock->passWordLength, 4);
    EXPECT_NE(lock->passWordText.Get(), nullptr);
    // False means the lock does not take the tap for itself, which leaves it to the keys.
    EXPECT_FALSE(lock->InteractiveLogic());
}

struct KeypadCase {
    const char* keys;
    bool opens;
    const char* shownAfter;
    int refusals;  // error dialogs shown
};

TEST_F(LocksKeypadTest, TypedSequences) {
    const KeypadCase cases[] = {
        {"4071E", true, "4071", 0},
        {"E", false, "", 1},          // enter on an empty display
        {"407E", false, "", 1},       // short code
        {"4072E", false, "", 1},      // wrong digit
        {"40719E", true, "4071", 0},  // the extra digit is dropped
        {"12E4071E", true, "4071", 1},  // tried again at once after a refusal
        {"40C71E", true, "4071", 0},  // a key of no meaning changes nothing
    };
    // All cases share one loaded scene, so the open flag, the typed text and the level's record
    // are cleared by hand; otherwise a case that opens the lock would spoil the next.
    for (const KeypadCase& c : cases) {
        SCOPED_TRACE(c.keys);
        // The lock keeps no other state: start each case from a closed, empty lock.
        lock->isOpenLock = false;
        lock->ResetPassWord();
        level->told.clear();
        int refusals = 0;
        // Keys go in one at a time because DialogShown gives only yes or no. In "12E4071E" the
        // first E is refused and counted, the dialog is hidden, and the second E opens the lock,
        // giving one refusal.
        for (char k : std::string(c.keys)) {
            Type(std::string(1, k));
            refusals += DialogShown() ? 1 : 0;
        }
        EXPECT_EQ(lock->isOpenLock, c.opens);
        EXPECT_EQ(lock->DisplayText(), c.shownAfter);
        EXPECT_EQ(refusals, c.refusals);
        EXPECT_EQ(level->TimesTold("keypad"), c.opens ? 1 : 0);
    }
}

TEST_F(LocksKeypadTest, RefusalSoundsAnErrorAndAnOpenLockOnlyClicks) {
    Type("9E");
    EXPECT_EQ(SoundsPlayed("error"), 1);
    EXPECT_TRUE(DialogShown());
    EXPECT_FALSE(lock->isOpenLock);
    Type("4071E");
    ASSERT_TRUE(lock->isOpenLock);
    // SoundsPlayed counts whatever is still playing, so without this wait the earlier clicks would
    // add to the single one expected below.
    Seconds(3);  // let the clicks die away
    Type("5");
    EXPECT_EQ(SoundsPlayed("button"), 1) << "the key still clicks";
    // Enter on an open lock must neither clear the code, nor sound an error, nor tell the level a
    // second time.
    Type("E");
    EXPECT_EQ(lock->DisplayText(), "4071");
    EXPECT_EQ(SoundsPlayed("error"), 0);
    EXPECT_EQ(level->TimesTold("keypad"), 1);
}

TEST_F(LocksKeypadTest, LongKeyValuesAreCutToTheCodeLength) {
    lock->InputPassKey("123456");
    EXPECT_EQ(lock->DisplayText(), "1234");
    lock->ResetPassWord();
    lock->InputPassKey("40");
    // The display holds "40", and adding "+71" would make five characters, so the cut to four
    // leaves "40+7".
    lock->InputPassKey("+71");  // a sign and digits still count as typing
    EXPECT_EQ(lock->DisplayText(), "40+7");
    lock->InputPassKey("x");
    EXPECT_EQ(lock->DisplayText(), "40+7");
}

TEST_F(LocksKeypadTest, MissingDisplayIsAContentErrorButTheLockStillWorks) {
    // Logged while the scene loads, before any key is entered.
    EXPECT_EQ(ErrorsContaining("keypad_blind"), 1);
    auto* blind = Comp<PasswordLock>("keypad_blind");
    ASSERT_NE(blind, nullptr);
    blind->InputPassKey("1");
    blind->InputPassKey("2");
    // Enter is passed by name, as a key value of its own; the code of this lock is just the two
    // digits before it.
    blind->InputPassKey("Enter");
    EXPECT_TRUE(blind->isOpenLock);
    EXPECT_EQ(level->TimesTold("keypad_blind"), 1);
}

TEST_F(LocksKeypadTest, DisplayLightsTheSegmentsOfTheTypedDigits) {
    eng::GameObject* segments = Obj("keypad/display/segments");
    ASSERT_NE(segments, nullptr);
    // Four digits of seven segments each make 28 children, one for each segment.
    ASSERT_EQ(segments->transform()->childCount(), 4 * 7);
    // Counts the active children each time it is called, so it follows the display as keys are
    // typed.
    auto lit = [&] {
        int n = 0;
        for (int i = 0; i < segments->transform()->childCount(); ++i)
            n += segments->transform()->GetChild(i)->gameObject->IsActiveSelf() ? 1 : 0;
        return n;
    };
    EXPECT_EQ(lit(), 0);
    Type("1");
    EXPECT_EQ(lit(), 2);
    Type("8");
    // The 1 keeps its two segments and the 8 lights all seven of the next digit, nine in total.
    EXPECT_EQ(lit(), 2 + 7);
    // "18" is shorter than the four-digit code, so enter refuses it and the display goes dark.
    Type("E");
    EXPECT_EQ(lit(), 0) << "cleared with the refusal";
    // Over the display, not the keys.
    EXPECT_GT(segments->transform()->position().y, Obj("keypad/keys/key_2")->transform()->position().y);
}

}  // namespace
