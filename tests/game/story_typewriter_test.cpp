// The typewriters: pace, completion on demand, replacement, rich text, the typing sound.
#include <gtest/gtest.h>

#include "engine/base/Utf.h"
#include "engine/harness/Harness.h"
#include "engine/text/RichText.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/audio/AudioObject.h"
#include "game/story/TypeWriterEffect.h"
#include "game/story/TypeWriterEffectOld.h"
#include "game/ui/UIManager.h"
#include "tests/game/hud_env.h"

using namespace game;

namespace {

// The tests start a line at a known speed, run the harness for a set time and look at how much of
// the text the label holds. TypewriterTest covers the newer effect, which works at a rate in
// characters per second and shares one harness setup. The older effect is tested on its own
// further down, with a harness built inside each test, because its result depends on the length of
// a frame. Time has to be run between StartType and a check, except where the test asks what
// happens at once.
class TypewriterTest : public hudtest::HudTest {
protected:
    // The effect is never handed the label, so it has to find the Text on its own object; that is
    // why the Text is added first.
    TypeWriterEffect* Make(float typeSpeed) {
        eng::GameObject* obj = eng::GameObject::Create("Label", UIManager::Instance()->canvas());
        eng::RectTransform::Of(obj)->sizeDelta = eng::Vec2(1600, 400);
        label = obj->AddComponent<eng::Text>();
        auto* tw = obj->AddComponent<TypeWriterEffect>();
        tw->typeSpeed = typeSpeed;
        return tw;
    }
    // Points at the Text of the latest Make, and is null until Make is called.
    eng::Text* label = nullptr;
};

TEST_F(TypewriterTest, FortyCharactersAtTwentyASecondTakeTwoSeconds) {
    TypeWriterEffect* tw = Make(20);
    const std::string line(40, 'a');
    tw->StartType(line);
    EXPECT_EQ(label->text, "");
    EXPECT_TRUE(tw->IsTyping());
    // At 20 a second, 1.0 s gives 20 characters, 1.9 s gives 38 of the 40, and 2.05 s is past the
    // end.
    harness->Seconds(1.0f);
    EXPECT_NEAR(static_cast<double>(label->text.size()), 20.0, 1.0) << "a constant pace";
    harness->Seconds(0.9f);
    EXPECT_TRUE(tw->IsTyping());
    EXPECT_LT(label->text.size(), 40u);
    harness->Seconds(0.15f);
    EXPECT_FALSE(tw->IsTyping());
    EXPECT_EQ(label->text, line);
}

TEST_F(TypewriterTest, TheDurationCountsUtf16UnitsWithMarkupAndLeadingSpaces) {
    TypeWriterEffect* tw = Make(11);
    tw->StartType("\xC2\xA0\xC2\xA0<b>ab</b>");  // 2 + 9 units: one second at 11 a second
    // At 0.95 s about 10.4 of the 11 units are due. Counting only the 4 visible characters would
    // have finished by 0.37 s, and counting the 13 UTF-8 bytes would still be typing at 1.05 s.
    harness->Seconds(0.95f);
    EXPECT_TRUE(tw->IsTyping());
    harness->Seconds(0.1f);
    EXPECT_FALSE(tw->IsTyping());
}

TEST_F(TypewriterTest, EndTypeShowsTheWholeLineWhileTypingAndDoesNothingWhenIdle) {
    TypeWriterEffect* tw = Make(20);
    label->text = "left as it was";
    // Nothing was started, so there is no line to complete and the label must keep its text.
    tw->EndType();
    EXPECT_EQ(label->text, "left as it was");

    tw->StartType("A line that takes a while to type out.");
    harness->Seconds(0.3f);
    tw->EndType();
    EXPECT_FALSE(tw->IsTyping());
    EXPECT_EQ(label->text, "A line that takes a while to type out.");
    // The 38 characters would have taken 1.9 s; waiting past that shows that no leftover typing
    // writes to the label again.
    harness->Seconds(2);
    EXPECT_EQ(label->text, "A line that takes a while to type out.");
}

TEST_F(TypewriterTest, ANewLineReplacesTheOneBeingTypedWhichIsNeverShownWhole) {
    TypeWriterEffect* tw = Make(20);
    const std::string first = "The first line is long enough to be interrupted.";
    const std::string second = "Second.";
    tw->StartType(first);
    harness->Seconds(0.5f);
    // Starting again in mid-line empties the label at once and drops the first line without
    // completing it.
    tw->StartType(second);
    EXPECT_EQ(label->text, "");
    EXPECT_EQ(tw->curStr, second);
    // The 7 characters need 7 / 20 = 0.35 s, which these 60 frames have to cover. In each frame
    // the label must be a beginning of the second line; an empty label passes too.
    for (int i = 0; i < 60; i++) {
        harness->Frame();
        EXPECT_NE(label->text, first);
        EXPECT_EQ(second.compare(0, label->text.size(), label->text), 0) << label->text;
    }
    EXPECT_EQ(label->text, second);
}

TEST_F(TypewriterTest, RichTextTagsAreNeverShownHalfTyped) {
    TypeWriterEffect* tw = Make(30);
    const std::string line = "\xC2\xA0\xC2\xA0The <color=#ffcc00>brass <b>key</b></color> is <size=40>here</size>.";
    const std::string shown = eng::richtext::Strip(line);
    tw->StartType(line);
    int frames = 0;
    // The frame limit keeps a typewriter that never finishes from hanging the test; the final
    // comparison then fails.
    while (tw->IsTyping() && frames++ < 400) {
        harness->Frame();
        std::vector<eng::RichChar> chars;
        // A partial text must parse by itself, so a tag opened before the typing point has to be
        // closed again in what the label holds.
        EXPECT_TRUE(eng::richtext::Parse(label->text, chars)) << "malformed at frame " << frames << ": " << label->text;
        const std::string visible = eng::richtext::Strip(label->text);
        EXPECT_EQ(shown.compare(0, visible.size(), visible), 0) << visible;
        // A tag cut in the middle would not be recognised as markup and would show up here as
        // plain characters.
        EXPECT_EQ(visible.find('<'), std::string::npos) << visible;
    }
    EXPECT_EQ(label->text, line);
}

TEST_F(TypewriterTest, TheKeysClatterWhileTypingAndStopWithTheLine) {
    TypeWriterEffect* tw = Make(20);
    tw->StartType("Clack clack clack.");
    // Looked up after StartType, since typing is what starts the sound; the same object is checked
    // again for the second line.
    AudioObject* voice = AudioManager::Instance()->GetAudioByRootName("daziji");
    ASSERT_NE(voice, nullptr);
    EXPECT_TRUE(voice->IsPlaying());
    tw->EndType();
    EXPECT_FALSE(voice->IsPlaying());
    tw->StartType("Again.");
    EXPECT_TRUE(voice->IsPlaying());
    // The 6 characters take 0.3 s, so the line ends without EndType well within this second.
    harness->Seconds(1);
    EXPECT_FALSE(voice->IsPlaying()) << "a line that ends by itself stops the sound too";
}

// The older typewriter: at most one character a frame, once its interval of real time has gathered.
struct OldCase {
    float frameStep;
    int frames;
    int expectedChars;
};
// Takes no shared harness, because each case needs its own frame length.
class OldTypewriterTest : public ::testing::TestWithParam<OldCase> {};

TEST_P(OldTypewriterTest, AddsOneCharacterPerIntervalAndNeverTwoInOneFrame) {
    const OldCase c = GetParam();
    eng::Harness h(eng::HarnessOptions{.frameStep = c.frameStep});
    eng::GameObject* obj = eng::GameObject::Create("Old");
    auto* label = obj->AddComponent<eng::Text>();
    auto* tw = obj->AddComponent<TypeWriterEffectOld>();
    // Far more characters than either case can type, so the effect must still be unfinished at the
    // end.
    tw->StartEffect(std::string(100, 'x'));
    h.Frames(c.frames);
    EXPECT_NEAR(static_cast<double>(label->text.size()), c.expectedChars, 1.0);
    EXPECT_FALSE(tw->IsFinishTypeWrite());
}

// Both cases run for one second. At 60 fps three frames gather one interval of 0.05 s, giving 20
// characters; at 10 fps each frame holds two intervals but adds one character, giving 10 and not
// 20.
INSTANTIATE_TEST_SUITE_P(Paces, OldTypewriterTest,
                         ::testing::Values(OldCase{1.0f / 60, 60, 20},  // every third frame at 60 fps
                                           OldCase{0.1f, 10, 10}));     // every frame at 10 fps

TEST(OldTypewriterSingle, AOneCharacterTextShowsAndFinishesOnTheSameFrame) {
    eng::Harness h;
    eng::GameObject* obj = eng::GameObject::Create("Old");
    auto* label = obj->AddComponent<eng::Text>();
    auto* tw = obj->AddComponent<TypeWriterEffectOld>();
    h.Seconds(0.1f);  // idle time counts toward the first character
    // Starting does not clear the time already gathered, so the next frame can show the character
    // straight away.
    tw->StartEffect("Z");
    h.Frame();
    EXPECT_EQ(label->text, "Z");
    EXPECT_TRUE(tw->IsFinishTypeWrite());
}

}  // namespace
