// The story pages, the name entry, the guide and the video panel.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/core/EventDispatcher.h"
#include "game/data/LanguageManager.h"
#include "game/data/UserDataManager.h"
#include "game/story/GuidePanel.h"
#include "game/story/NamePanel.h"
#include "game/story/StartBgPanel.h"
#include "game/story/TypeWriterEffect.h"
#include "game/story/VideoPanel.h"
#include "game/ui/UIManager.h"
#include "tests/game/hud_env.h"

using namespace game;

namespace {

// Each test opens a real panel through UIManager, moves the harness clock forward and taps, then
// compares texts, open state and the number of end actions with what the panel should have done.
// Time matters throughout: typing, fades and subtitles advance only as the harness runs frames, so
// the waits between checks are part of each test. Events are counted through one global handler,
// which is bound before the panel opens and removed at the end of the test that bound it.
const std::string NBSP2 = "\xC2\xA0\xC2\xA0";
// Global because the handler is a plain function with no fixture to write to.
int gRaised = 0;
void CountRaise(const std::any&) { gRaised++; }

class StoryPanelsTest : public hudtest::HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        // The counter outlives the fixture object, so a count from an earlier test would otherwise
        // carry over.
        gRaised = 0;
    }
    // Uses EXPECT because gtest's ASSERT macros work only in functions that return void; a null
    // panel is therefore reported here and still returned to the test.
    template <class T>
    T* Open(UIType kind) {
        T* panel = UIManager::Instance()->CreateUIAs<T>(kind);
        EXPECT_NE(panel, nullptr);
        return panel;
    }
    bool IsOpen(UIType kind) { return UIManager::Instance()->Check(kind); }
    // Taps a fixed point and not a named object as TapUi does, for panels that take a tap on the
    // screen itself.
    void TapScreen() { harness->Tap(eng::Vec2(960, 540)); }
};

// ---- story pages

TEST_F(StoryPanelsTest, AOneKeyStoryCompletesAdvancesFadesClosesAndRunsItsEndOnce) {
    EventDispatcher::Instance()->AddEventListener(EventNameList::EndStoryBgPanel, EventDispatcher::EventHandler::Bind(&CountRaise));
    int ends = 0;
    auto* story = Open<StartBgPanel>(UIType::StartBgPanel);
    // The lambda holds the local counter by reference, so the story has to end before this test
    // body does.
    story->SetData({"STORY_BG_1"}, [&] {
        ends++;
        EXPECT_FALSE(IsOpen(UIType::StartBgPanel)) << "the end action runs after the close";
    });
    harness->Frame();
    ASSERT_TRUE(story->TypeWrite()->IsTyping());
    // The first tap lands while the line is being typed, so it completes the text and does not
    // advance the story.
    TapScreen();
    // The panel puts two no-break spaces in front of the line, two UTF-8 bytes each, so the bare
    // table text would not match.
    EXPECT_EQ(PartAs<eng::Text>(story, "desc")->text, NBSP2 + Lang("STORY_BG_1"));
    // With the text complete and no second key to show, this tap starts the fade.
    TapScreen();
    EXPECT_TRUE(story->IsFading());
    for (int i = 0; i < 4; i++) TapScreen();  // taps during the fade change nothing
    // The close is pinned from both sides: 0.3 s after the taps the panel is still open but
    // visibly fainter, and 0.8 s later it is gone.
    harness->Seconds(0.3f);
    EXPECT_TRUE(IsOpen(UIType::StartBgPanel));
    EXPECT_LT(story->GetComponent<eng::CanvasGroup>()->alpha, 0.9f);
    harness->Seconds(0.8f);
    EXPECT_FALSE(IsOpen(UIType::StartBgPanel));
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(gRaised, 1) << "EndStoryBgPanel when the panel goes";
    // Drops every handler of this event, so CountRaise does not stay bound after the test.
    EventDispatcher::Instance()->RemoveEventListenerAll(EventNameList::EndStoryBgPanel);
}

TEST_F(StoryPanelsTest, TheTapToGoOnCueWaitsForACompleteTextAndLeavesWithTheFade) {
    auto* story = Open<StartBgPanel>(UIType::StartBgPanel);
    // A null end action is allowed; the story then just closes.
    story->SetData({"STORY_BG_1"}, nullptr);
    eng::GameObject* cue = Part(story, "goOn");
    ASSERT_NE(cue, nullptr);
    EXPECT_EQ(cue->GetComponent<eng::Text>()->text, Lang("tap_to_go_on"));
    harness->Frames(2);
    EXPECT_FALSE(cue->IsActiveSelf()) << "hidden while the text is typed";
    TapScreen();
    harness->Frame();
    EXPECT_TRUE(cue->IsActiveSelf());
    // It pulses: its alpha moves while it waits.
    float a0 = cue->GetComponent<eng::Text>()->GetAlpha();
    // The two alpha samples must fall at different points of the pulse; a wait of exactly one
    // period would read the same value twice.
    harness->Seconds(0.6f);
    EXPECT_NE(cue->GetComponent<eng::Text>()->GetAlpha(), a0);
    TapScreen();
    harness->Frame();
    EXPECT_FALSE(cue->IsActiveSelf()) << "gone with the fade-out";
}

TEST_F(StoryPanelsTest, ClosingTheStoryLeavesThePanelBelowIt) {
    // Opened first so that it lies under the story; a close that took away more than the story
    // itself would remove it too.
    Open<GuidePanel>(UIType::GuidePanel);
    auto* story = Open<StartBgPanel>(UIType::StartBgPanel);
    int ends = 0;
    // No keys means nothing to type and nothing to tap: the fade starts by itself, and 1.2 s
    // covers it.
    story->SetData({}, [&] { ends++; });
    harness->Seconds(1.2f);
    EXPECT_FALSE(IsOpen(UIType::StartBgPanel)) << "an empty story fades out at once";
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(IsOpen(UIType::GuidePanel));
}

TEST_F(StoryPanelsTest, AStoryKeyMissingFromTheTableIsTypedAsTheMissingKeyText) {
    auto* story = Open<StartBgPanel>(UIType::StartBgPanel);
    // A failed lookup gives a placeholder text, which goes through the same typing and the same
    // leading spaces as a real line.
    story->SetData({"NO_SUCH_STORY"}, nullptr);
    harness->Frame();
    TapScreen();
    EXPECT_EQ(PartAs<eng::Text>(story, "desc")->text, NBSP2 + LanguageManager::MISSING_KEY_TEXT);
}

// ---- name entry

TEST_F(StoryPanelsTest, TheNamePanelStoresANameAndIgnoresAnEmptyOne) {
    EventDispatcher::Instance()->AddEventListener(EventNameList::EndNamePanel, EventDispatcher::EventHandler::Bind(&CountRaise));
    auto* panel = Open<NamePanel>(UIType::NamePanel);
    harness->Frame();
    EXPECT_EQ(PartAs<eng::Text>(panel, "Container/title")->text, Lang("input_your_name"));
    EXPECT_EQ(PartAs<eng::Text>(panel, "Container/okBtn/Text")->text, Lang("ok"));
    // The stored name may already hold a value, so the empty entry is checked against it and not
    // against an empty string.
    const std::string before = UserDataManager::Instance()->UserName();
    // The field is still empty here: the press must neither close the panel, store a name nor
    // raise the event.
    ASSERT_TRUE(TapUi(Part(panel, "Container/okBtn")));
    EXPECT_TRUE(IsOpen(UIType::NamePanel));
    EXPECT_EQ(UserDataManager::Instance()->UserName(), before);
    EXPECT_EQ(gRaised, 0);

    panel->InputName()->SetText("Jeanne");
    ASSERT_TRUE(TapUi(Part(panel, "Container/okBtn")));
    EXPECT_FALSE(IsOpen(UIType::NamePanel));
    EXPECT_EQ(UserDataManager::Instance()->UserName(), "Jeanne");
    EXPECT_EQ(gRaised, 1);
    EventDispatcher::Instance()->RemoveEventListenerAll(EventNameList::EndNamePanel);
}

// ---- guide

TEST_F(StoryPanelsTest, TheGuideShowsFivePagesAndTheFifthPressClosesItOnce) {
    auto* guide = Open<GuidePanel>(UIType::GuidePanel);
    int ends = 0;
    guide->SetData([&] { ends++; });
    harness->Frame();
    // In page order: the position in this list is both the page index and the number at the end of
    // the guide_language key.
    const char* pictures[] = {"composite", "zoom", "rotate", "useProp", "findMemorial"};
    EXPECT_EQ(PartAs<eng::Text>(guide, "Container/Guide")->text, Lang("guide"));
    EXPECT_EQ(PartAs<eng::Text>(guide, "Container/nextBtn/Text")->text, Lang("next"));
    for (int page = 0; page < 5; page++) {
        EXPECT_EQ(guide->CurIndex(), page);
        auto* picture = PartAs<eng::Image>(guide, "Container/guideImage");
        ASSERT_TRUE(picture->sprite) << page;
        EXPECT_EQ(picture->sprite->name, pictures[page]);
        EXPECT_EQ(PartAs<eng::Text>(guide, "Container/Guide/Text")->text, Lang("guide_language" + std::to_string(page)));
        // Checked before each press, so even on the last page the end action has not run; only the
        // press on page 4 runs it.
        EXPECT_EQ(ends, 0);
        ASSERT_TRUE(TapUi(Part(guide, "Container/nextBtn"))) << page;
    }
    EXPECT_FALSE(IsOpen(UIType::GuidePanel));
    EXPECT_EQ(ends, 1);
}

TEST_F(StoryPanelsTest, AGuideWithoutAnEndActionSimplyCloses) {
    auto* guide = Open<GuidePanel>(UIType::GuidePanel);
    harness->Frame();
    // Calls the handler directly, so no frame passes between presses and the sixth reaches a panel
    // that has already closed.
    for (int i = 0; i < 5; i++) guide->OnClickNextBtn(nullptr);
    guide->OnClickNextBtn(nullptr);  // a press in the frame it lingers
    EXPECT_FALSE(IsOpen(UIType::GuidePanel));
}

// ---- video

TEST_F(StoryPanelsTest, SubtitlesComeAndGoOnTheirTimersWhateverTheSeparators) {
    // Both records name subtitles 3 and 4; empty pieces between separators must be skipped, so one
    // table of steps serves both.
    for (int videoId : {1, 2}) {  // "3::4" and "::3::::4::"
        auto* video = Open<VideoPanel>(UIType::VideoPanel);
        int ends = 0;
        video->SetData(videoId, [&] { ends++; });
        harness->Frame();
        struct Step {
            float at;
            std::string text;
        };
        float now = 0;
        for (const Step& s : {Step{0.5f, ""}, Step{1.1f, Lang("SUBTITLE_3")}, Step{2.1f, Lang("SUBTITLE_4")},
                              Step{3.5f, Lang("SUBTITLE_4")}, Step{4.1f, ""}}) {
            // Step times count from the start of the video, so only the difference is run: from
            // 0.5 to 1.1 is 0.6 s.
            harness->Seconds(s.at - now);
            now = s.at;
            EXPECT_EQ(video->SubTitleText()->text, s.text) << "video " << videoId << " at " << s.at;
        }
        // Open at 6.5 s and closed at 6.9 s, with a fade of 0.8 s, puts the start of the fade
        // between about 5.7 and 6.1 s.
        harness->Seconds(6.5f - now);
        EXPECT_TRUE(IsOpen(UIType::VideoPanel)) << "fading to black over 0.8 s";
        harness->Seconds(0.4f);
        EXPECT_FALSE(IsOpen(UIType::VideoPanel));
        EXPECT_EQ(ends, 1);
        // Gives the closed panel a frame before the next pass opens another of its type.
        harness->Frame();
    }
}

TEST_F(StoryPanelsTest, TheVideoIsMutedOnlyWhenMusicAndSoundAreBothOff) {
    struct Case {
        bool musicOff, soundOff, muted;
    };
    for (Case c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
        // Both switches are set before the panel opens, because its mute flag is read straight
        // after Open.
        AudioManager::Instance()->SetIsCloseBGM(c.musicOff);
        AudioManager::Instance()->SetIsCloseSound(c.soundOff);
        auto* video = Open<VideoPanel>(UIType::VideoPanel);
        ASSERT_NE(video->GetAudioSource(), nullptr);
        EXPECT_EQ(video->GetAudioSource()->mute, c.muted) << c.musicOff << c.soundOff;
        // SetData was not called, so no video runs out to close the panel.
        UIManager::Instance()->PopUi();
        harness->Frame();
    }
}

}  // namespace
