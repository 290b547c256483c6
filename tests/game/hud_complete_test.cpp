// The completion panel: passed flag, fastest time, memorial icons, the reward and its tripling
// by a watched video, and the way out to the level selection, which opens on the level to play
// next with its start button pulsing.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/core/TimeTools.h"
#include "game/data/LevelData.h"
#include "game/data/UserDataManager.h"
#include "game/hud/CompletePanel.h"
#include "game/hud/EyesUi.h"
#include "game/level/LevelBaseControl.h"
#include "game/level/LevelManager.h"
#include "game/native/AdsManager.h"
#include "game/native/DesktopPlugin.h"
#include "game/native/SDK.h"
#include "game/ui/MainUi.h"
#include "game/ui/UIEventListener.h"
#include "game/ui/UIManager.h"
#include "tests/game/hud_env.h"

using namespace game;

namespace {

class HudCompleteTest : public hudtest::HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        AdsManager::RegistSingleton();
    }
    void TearDown() override {
        // The handler is static and would outlive the world of this test. It is cleared before the
        // base class tears that world down, so that the next test does not start with a leftover.
        MainUi::oepnHandler = nullptr;
        HudTest::TearDown();
    }
    // Plays level record 1 for `frames` frames after its start, with `memorials` collected,
    // and walks out: the completion panel after its first frame.
    CompletePanel* Complete(int frames, int memorials = 0, int levelRecordId = 1) {
        // Each call loads the level afresh, while passes, times and memorial counts stay stored
        // for the whole test. Calling Complete again therefore plays a repeat run of the same
        // record.
        LoadLevel(levelRecordId);
        if (!level) return nullptr;
        harness->Frames(frames);
        level->curMemorialNum = memorials;
        // Taken right before FinishLevel with no frame in between, so it equals the run time the
        // level itself finishes with and tests can compare formatted times exactly.
        elapsed = eng::Time::time() - level->startTime;
        level->FinishLevel();
        // Looked up before the frame runs, then given one frame to fill its texts and icons. A
        // panel that never opened gives null, which the callers assert on.
        auto entry = UIManager::Instance()->GetUiByType(UIType::CompletePanel);
        harness->Frame();
        return entry ? entry->As<CompletePanel>() : nullptr;
    }
    std::shared_ptr<LevelData> Record() { return LevelManager::Instance()->GetCurLevelData(); }
    int Eyes() { return UserDataManager::Instance()->CurEyeNum(); }
    std::string Reward(CompletePanel* p) { return PartAs<eng::Text>(p, "Container/rewardText/Text")->text; }
    float elapsed = 0;
};

TEST_F(HudCompleteTest, TheFirstCompletionStoresThePassAndPaysTheTemplateRewardLaterOnesPayTwo) {
    CompletePanel* panel = Complete(30);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(Record()->IsHavePass());
    EXPECT_EQ(panel->GetEyeNum, 10);
    // The balance already holds the full 10 although the counter on the panel is still climbing:
    // payment and animation are separate. The second run adds 2, for 12.
    EXPECT_EQ(Eyes(), 10) << "paid before the first frame";
    EXPECT_EQ(Reward(panel), "+10");
    EXPECT_EQ(PartAs<eng::Text>(panel, "Container/levelText")->text, Lang("part") + "-1");

    panel = Complete(30);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetEyeNum, 2);
    EXPECT_EQ(Eyes(), 12);
    EXPECT_EQ(Reward(panel), "+2");
}

TEST_F(HudCompleteTest, TheFastestTimeIsKeptAgainstSlowerRunsAndShownForThisRun) {
    CompletePanel* panel = Complete(600);
    ASSERT_NE(panel, nullptr);
    // Built from the measured time instead of a fixed text, because loading the level also runs
    // frames whose share of the time is not known here. It is kept as a string since the next run
    // overwrites `elapsed`.
    const std::string first = TimeTools::GetMillionSecondStr(elapsed);
    EXPECT_EQ(Record()->GetMostSpeed(), first);
    EXPECT_EQ(PartAs<eng::Text>(panel, "Container/time/Text")->text, Lang("time") + ":" + first);
    // Labelled once: the caption above says what the three fields are, not "Time" again.
    EXPECT_EQ(PartAs<eng::Text>(panel, "Container/time")->text, Lang("time_units"));

    ASSERT_NE(Complete(900), nullptr);
    EXPECT_EQ(Record()->GetMostSpeed(), first) << "a slower run leaves the record";
    ASSERT_NE(Complete(300), nullptr);
    EXPECT_EQ(Record()->GetMostSpeed(), TimeTools::GetMillionSecondStr(elapsed)) << "a faster run replaces it";
}

TEST_F(HudCompleteTest, CollectedMemorialsLightTheirIconsAndTheBestCountIsKept) {
    struct Case {
        int memorials;
        int storedBest;
    };
    // The three runs share one stored best. The last collects 2 against a best of 3: two icons
    // light up for this run, while the record stays at 3.
    for (Case c : {Case{0, 0}, Case{3, 3}, Case{2, 3}}) {
        CompletePanel* panel = Complete(10, c.memorials);
        ASSERT_NE(panel, nullptr);
        auto icons = Part(panel, "Container/memorialText")->GetComponentsInChildren<eng::Image>();
        // Stops the test before the loop indexes three icons.
        ASSERT_EQ(icons.size(), 3u);
        for (int i = 0; i < 3; i++) {
            if (i < c.memorials) {
                ASSERT_TRUE(icons[i]->sprite) << c.memorials << " icon " << i;
                EXPECT_EQ(icons[i]->sprite->name, "memorialGetInGame");
            } else {
                ASSERT_TRUE(icons[i]->sprite);
                EXPECT_EQ(icons[i]->sprite->name, "memorialNoGetInGame") << "the template's: " << c.memorials << " icon " << i;
            }
        }
        EXPECT_EQ(Record()->GetCurMostMemorial(), c.storedBest);
    }
}

TEST_F(HudCompleteTest, AWatchedVideoPaysTwiceTheRewardMoreAndTheFigureCountsToThreeTimesInOneSecond) {
    // The first completion would pay 10, so it is used up here. The panel under test then pays the
    // repeat reward of 2, and the video adds 4 for a total of 6.
    ASSERT_NE(Complete(10), nullptr);  // the first completion
    CompletePanel* panel = Complete(10);
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->GetEyeNum, 2);
    const int before = Eyes();

    SDK::SetBackend(NativeBackend::Desktop);
    // The video length is a static setting shared with other tests, so it is saved, shortened and
    // put back once the payment has arrived.
    const float savedSeconds = DesktopPlugin::videoSeconds;
    DesktopPlugin::videoSeconds = 0.2f;
    ASSERT_TRUE(TapUi(Part(panel, "Container/adButton")));
    ASSERT_TRUE(harness->RunUntil([] { return DesktopPlugin::IsAdvertShown(); }, 1));
    // 0.4 seconds outlasts the 0.2 second video, so the close button is pressed on an advert that
    // has been watched to its end.
    harness->Seconds(0.4f);
    DesktopPlugin::PressClose();
    ASSERT_TRUE(harness->RunUntil([&] { return Eyes() == before + 4; }, 2)) << "twice the reward more";
    DesktopPlugin::videoSeconds = savedSeconds;
    EXPECT_FALSE(Part(panel, "Container/adButton")->IsActiveSelf());

    harness->Seconds(0.5f);
    // Drops the leading plus sign before reading the number. Halfway through the count from 2 to 6
    // only the open range is checked, since the exact figure depends on the frame at which the
    // count began.
    const int halfway = std::stoi(Reward(panel).substr(1));
    EXPECT_GT(halfway, 2);
    EXPECT_LT(halfway, 6);
    // Together with the half second above this makes 1.1 seconds, a little past the one second of
    // the count, so the final figure must stand and the tween must have stopped.
    harness->Seconds(0.6f);
    EXPECT_EQ(Reward(panel), "+6");
    EXPECT_FALSE(panel->IsStartTweenNum());

    // Calls the answer directly, as if the advert reported twice. The balance must not move again.
    panel->ShowVedioComplete();  // a late second answer
    EXPECT_EQ(Eyes(), before + 4) << "paid once per panel";
}

TEST_F(HudCompleteTest, TheWayOutWaitsTwoSecondsThenLeadsToTheLevelSelectionOverTheMenu) {
    CompletePanel* panel = Complete(10);
    ASSERT_NE(panel, nullptr);
    auto* way = PartAs<eng::Text>(panel, "Container/no,thanks");
    EXPECT_EQ(way->text, Lang("no_thanks"));
    EXPECT_FALSE(way->gameObject->IsActiveSelf());
    // The two waits add up to 2.1 seconds and so enclose the two-second mark. Just past it the
    // text is active but still faint, and a further second completes the fade.
    harness->Seconds(1.9f);
    EXPECT_FALSE(way->gameObject->IsActiveSelf()) << "it cannot be tapped in the first two seconds";
    harness->Seconds(0.2f);
    EXPECT_TRUE(way->gameObject->IsActiveSelf());
    EXPECT_LT(way->GetAlpha(), 0.5f);
    harness->Seconds(1.0f);
    EXPECT_FLOAT_EQ(way->GetAlpha(), 1.0f);

    ASSERT_TRUE(TapUi(way->gameObject));
    EXPECT_TRUE(UIManager::Instance()->Check(UIType::LoadingPanel)) << "the menu scene is loading";
    // The tap leaves a handler behind for the menu that is being loaded. The test clears the panel
    // stack and calls it by hand, so the level selection found afterwards comes from the handler
    // and not from an earlier panel.
    ASSERT_TRUE(MainUi::oepnHandler);
    UIManager::Instance()->ClearCurStack();
    MainUi::oepnHandler();
    EXPECT_TRUE(UIManager::Instance()->Check(UIType::SelectLevelPanel));
}

TEST_F(HudCompleteTest, OnceTheWayOutShowsThePanelAnswersOnlyTheAdvertAndTheWayOutNoNextLevel) {
    for (int record : {1, 9}) {
        SCOPED_TRACE(record);
        CompletePanel* panel = Complete(10, 0, record);
        ASSERT_NE(panel, nullptr);
        // Two seconds of waiting and one of fading, with a little over, so the way out is fully
        // shown before the listeners are counted.
        harness->Seconds(3.2f);
        std::vector<std::string> taps;  // what a finger can tap on the shown panel
        // A listener without a click handler answers nothing and is left out. The names are sorted
        // so that the comparison does not depend on the order of the panel's children.
        for (UIEventListener* l : panel->gameObject->GetComponentsInChildren<UIEventListener>())
            if (l->onClick) taps.push_back(l->gameObject->name);
        std::sort(taps.begin(), taps.end());
        EXPECT_EQ(taps, (std::vector<std::string>{"adButton", "no,thanks"}));
    }
}

TEST_F(HudCompleteTest, ThePanelsOwnEyeCounterCountsThePaymentUpAboveItsBackdrop) {
    CompletePanel* panel = Complete(10);
    ASSERT_NE(panel, nullptr);
    auto* eyes = PartAs<EyesUi>(panel, "EyesUi");
    ASSERT_NE(eyes, nullptr);
    // One frame of the climb from 0 to 10 has already run inside Complete, so the figure may be
    // slightly above zero; under 2 shows that it did not start at the paid balance.
    EXPECT_LT(eyes->ShownEyeNum(), 2) << "starts from the balance before the reward";
    harness->Seconds(0.5f);
    EXPECT_GT(eyes->ShownEyeNum(), 0);
    EXPECT_LT(eyes->ShownEyeNum(), 10);
    harness->Seconds(0.6f);
    EXPECT_EQ(PartAs<eng::Text>(eyes, "Text")->text, "10");

    // Answers the video without playing an advert: 20 more on top of 10. After one frame the
    // counter must still be below 30, and after 1.1 seconds it must have arrived.
    panel->ShowVedioComplete();  // the tripled reward climbs too
    harness->Frame();
    EXPECT_LT(eyes->ShownEyeNum(), 30);
    harness->Seconds(1.1f);
    EXPECT_EQ(eyes->ShownEyeNum(), 30);
}

}  // namespace
