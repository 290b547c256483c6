// The HUD's dialog box: each tap completes the line, goes on, or after the last line hides it.
#include <gtest/gtest.h>

#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/data/DialogData.h"
#include "game/data/LanguageManager.h"
#include "game/hud/GamePanel.h"
#include "game/story/DialogPanel.h"
#include "game/story/TypeWriterEffect.h"
#include "tests/game/hud_env.h"

using namespace game;

namespace {

// Two no-break spaces in UTF-8 (C2 A0 each), the indent expected before each typed line.
const std::string NBSP2 = "\xC2\xA0\xC2\xA0";

class DialogTest : public hudtest::HudTest {
protected:
    // A fatal failure here makes gtest skip the test body, so the tests can use dialog without a
    // null check.
    void SetUp() override {
        HudTest::SetUp();
        LoadLevel();
        dialog = hud->GetDialogPanel();
        ASSERT_NE(dialog, nullptr);
    }
    static std::shared_ptr<DialogData> Line(const std::string& key, bool right = false,
                                            const std::string& sprite = "dialogBg") {
        auto d = std::make_shared<DialogData>();
        d->languageKey = key;
        d->atlasName = "UICommon";
        d->spriteName = sprite;
        d->isBgRight = right;
        return d;
    }
    // A tap anywhere: the open dialog box covers the screen.
    void Tap() { harness->Tap(eng::Vec2(960, 700)); }
    bool Shown() { return dialog->gameObject->IsActiveSelf(); }
    eng::Text* Label() { return PartAs<eng::Text>(dialog, "Text"); }
    TypeWriterEffect* Typer() { return dialog->TypeWrite(); }

    DialogPanel* dialog = nullptr;
};

TEST_F(DialogTest, TheBoxIsHiddenWhenTheLevelStarts) { EXPECT_FALSE(Shown()); }

TEST_F(DialogTest, OneLineTheFirstTapCompletesItAndTheSecondHidesTheBox) {
    hud->TypeDialog({Line("DIALOG_10003")});
    EXPECT_TRUE(Shown());
    // Only one frame passes, so the line is still being typed and the first tap completes it
    // instead of closing the box.
    harness->Frame();
    EXPECT_TRUE(Typer()->IsTyping());
    Tap();
    EXPECT_TRUE(Shown());
    EXPECT_FALSE(Typer()->IsTyping());
    EXPECT_EQ(Label()->text, NBSP2 + Lang("DIALOG_10003"));
    Tap();
    EXPECT_FALSE(Shown());
}

// With the typing already over there is nothing left to complete, so a single tap closes the box
// where the test above needs two.
TEST_F(DialogTest, OneLineTappedOnlyAfterItIsTypedHidesAtTheFirstTap) {
    hud->TypeDialog({Line("DIALOG_10003")});
    harness->Seconds(5);
    EXPECT_FALSE(Typer()->IsTyping());
    Tap();
    EXPECT_FALSE(Shown());
}

TEST_F(DialogTest, EachLineStandsAtItsMarkWithItsBubble) {
    hud->TypeDialog({Line("DIALOG_10001", false, "dialogBg"), Line("DIALOG_10002", true, "dialogBgRight"),
                     Line("DIALOG_10003", false, "dialogBg")});
    const char* marks[] = {"leftPos", "rightPos", "leftPos"};
    const char* bubbles[] = {"dialogBg", "dialogBgRight", "dialogBg"};
    const char* keys[] = {"DIALOG_10001", "DIALOG_10002", "DIALOG_10003"};
    // Each pass spends two taps, so the next pass finds the next line freshly started. The sixth
    // tap finds no line left and hides the box.
    for (int i = 0; i < 3; i++) {
        harness->Frame();
        // curStr is the whole line even while the label shows only part of it, so it can be
        // compared before typing ends.
        EXPECT_EQ(Typer()->curStr, NBSP2 + Lang(keys[i])) << i;
        eng::Vec3 at = Typer()->transform->position(), mark = Part(dialog, marks[i])->transform()->position();
        EXPECT_NEAR(at.x, mark.x, 0.01f) << i;
        EXPECT_NEAR(at.y, mark.y, 0.01f) << i;
        auto* bubble = PartAs<eng::Image>(dialog, "bg");
        ASSERT_TRUE(bubble->sprite) << i;
        EXPECT_EQ(bubble->sprite->name, bubbles[i]) << i;
        Tap();  // complete
        Tap();  // next
    }
    EXPECT_FALSE(Shown());
}

TEST_F(DialogTest, ANewDialogDropsTheRestOfTheOldOne) {
    hud->TypeDialog({Line("DIALOG_10001"), Line("DIALOG_10002"), Line("DIALOG_10003")});
    harness->Seconds(0.2f);
    hud->TypeDialog({Line("DIALOG_10007")});
    EXPECT_EQ(Label()->text, "") << "the new line starts from nothing";
    EXPECT_EQ(Typer()->curStr, NBSP2 + Lang("DIALOG_10007"));
    // Two lines of the old dialog were still to come; zero shows they were dropped, not queued
    // behind the new one. Had they stayed, the second tap below would open another line and leave
    // the box visible.
    EXPECT_EQ(dialog->LinesLeft(), 0u);
    Tap();
    Tap();
    EXPECT_FALSE(Shown());
}

TEST_F(DialogTest, NothingToSayShowsNothing) {
    struct Case {
        const char* what;
        std::vector<std::shared_ptr<DialogData>> lines;
    };
    // A list holding only a null line has to act like an empty one: the box, hidden since the
    // level started, stays hidden in both cases.
    for (const Case& c : {Case{"an empty list", {}}, Case{"a line the table did not have", {nullptr}}}) {
        hud->TypeDialog(c.lines);
        EXPECT_FALSE(Shown()) << c.what;
    }
}

TEST_F(DialogTest, AKeyMissingFromTheLanguageTableIsTypedAsTheMissingKeyText) {
    hud->TypeDialog({Line("NO_SUCH_DIALOG_KEY")});
    // Completes the typing at once, so the label holds the full text. Unlike a null line, a line
    // with an unknown key is still shown.
    Tap();
    EXPECT_EQ(Label()->text, NBSP2 + LanguageManager::MISSING_KEY_TEXT);
}

}  // namespace
