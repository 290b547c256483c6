// Adverts and channels: rewards only for videos watched to the end, the banner schedule, the
// channel checks, and the desktop plugin's in-game advert overlay.
#include <gtest/gtest.h>

#include "engine/harness/Harness.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "game/app/GameConfig.h"
#include "game/native/AdsManager.h"
#include "game/native/ChannelManager.h"
#include "game/native/DesktopAdOverlay.h"
#include "game/native/DesktopPlugin.h"
#include "game/native/MainPool.h"
#include "game/native/SDK.h"
#include "tests/game/native_test_env.h"

using namespace game;

namespace {

// Checks adverts and channels on two backends: a fake plugin that records requests and is answered
// by hand, and the desktop plugin with its own overlay and countdown. A request goes from
// AdsManager or SDK to the plugin, the answer waits in MainPool, and the main loop delivers it in
// a later frame, so tests run frames between an answer and its effect. The backend and the channel
// id must be set before the managers are made, because ChannelManager reads the id when it is
// created.
class AdsTest : public gametest::NativeTest {
protected:
    // Makes the manager on first use, so a test can choose its plugin beforehand. The root is
    // created just when it is missing, since some tests have already made one for ChannelManager.
    AdsManager* Ads() {
        if (!AdsManager::Instance()) {
            if (!GameConfig::managerRoot) MakeManagerRoot();
            AdsManager::RegistSingleton();
        }
        return AdsManager::Instance();
    }
};

TEST_F(AdsTest, BannerIsAskedForAtTheFirstFrameAndThenEveryThirtySeconds) {
    UseFakePlugin();
    Ads();
    // Making the manager alone asks for nothing.
    EXPECT_EQ(fake->banners, 0);
    harness->Frame();
    EXPECT_EQ(fake->banners, 1);
    harness->Seconds(29.5f);
    EXPECT_EQ(fake->banners, 1);
    // Now about 30.5 seconds after the first request, so the second has been made. Another 60
    // seconds pass the marks at 60 and 90 and bring the count to 4.
    harness->Seconds(1);
    EXPECT_EQ(fake->banners, 2);
    harness->Seconds(60);
    EXPECT_EQ(fake->banners, 4);
}

TEST_F(AdsTest, RewardRunsOnlyForAVideoWatchedToTheEnd) {
    UseFakePlugin();
    int rewards = 0;
    Ads()->ShowVedioAd(AdsManager::EYE_REWARD, [&] { rewards++; });
    // The fake keeps the position it was asked for; EYE_REWARD reaches the plugin as -3.
    EXPECT_EQ(fake->positions, std::vector<int>{-3});
    Answer(false);
    harness->Frame();
    EXPECT_EQ(rewards, 0);

    Ads()->ShowVedioAd(AdsManager::GET_HINT, [&] { rewards++; });
    // The answer is queued and not run on the spot, so the count is still 0 until the next frame.
    Answer(true);
    EXPECT_EQ(rewards, 0);  // not before the main loop delivers it
    harness->Frame();
    EXPECT_EQ(rewards, 1);
    EXPECT_TRUE(static_cast<bool>(Ads()->videoCompleteHandler));  // the slot is kept
}

TEST_F(AdsTest, TwoRequestsBeforeTheFirstAnswerRewardTheLaterOne) {
    UseFakePlugin();
    std::vector<std::string> got;
    Ads()->ShowVedioAd(AdsManager::UNLOCK_LEVEL, [&] { got.push_back("unlock"); });
    // There is one slot for the reward, so this request replaces the first one's, and the single
    // answer pays out the hint.
    Ads()->ShowVedioAd(AdsManager::GET_HINT, [&] { got.push_back("hint"); });
    Answer(true);
    harness->Frame();
    EXPECT_EQ(got, std::vector<std::string>{"hint"});
}

// No plugin is chosen here, so the request is dropped at once and leaves nothing in the queue. The
// last two calls have no result to check; they just have to return.
TEST_F(AdsTest, WithoutThePluginNoRewardAndNothingWaits) {
    int rewards = 0;
    Ads()->ShowVedioAd(AdsManager::UNLOCK_LEVEL, [&] { rewards++; });
    harness->Frames(3);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(MainPool::PendingCount(), 0u);
    Ads()->ShowInsertAd(AdsManager::END_INTERST);
    Ads()->ShowBanner();
}

TEST_F(AdsTest, ChannelChecksCompareTheWholeId) {
    // The last id is a valid one with a digit added, which a comparison by prefix would accept.
    // Interstitials are on for two of the four known ids.
    struct Case {
        const char* id;
        bool is233, tapTap, haoYou, anZhi, interstitial;
    } cases[] = {
        {"0001028", true, false, false, false, true},   {"0001007", false, true, false, false, false},
        {"0001009", false, false, true, false, false},  {"0001035", false, false, false, true, true},
        {"", false, false, false, false, false},        {"00010280", false, false, false, false, false},
    };
    UseFakePlugin();
    MakeManagerRoot();
    // The fake must be in place by now, because the manager reads its channel on creation.
    ChannelManager::RegistSingleton();
    ChannelManager* cm = ChannelManager::Instance();
    EXPECT_EQ(cm->curChannelStr, "0001028");  // read when the manager is made
    for (auto& c : cases) {
        SCOPED_TRACE(c.id);
        fake->channel = c.id;
        // The id is kept in the manager, so a change in the plugin shows after it is read again.
        cm->InitChannel();
        EXPECT_EQ(cm->Is233Channel(), c.is233);
        EXPECT_EQ(cm->IsTapTapChannel(), c.tapTap);
        EXPECT_EQ(cm->IsHaoYouChannel(), c.haoYou);
        EXPECT_EQ(cm->IsAnZhi(), c.anZhi);
        EXPECT_EQ(cm->IsInterstitialChannel(), c.interstitial);
    }
}

TEST_F(AdsTest, ChannelIsEmptyWithoutThePlugin) {
    MakeManagerRoot();
    ChannelManager::RegistSingleton();
    EXPECT_EQ(ChannelManager::Instance()->curChannelStr, "");
    EXPECT_FALSE(ChannelManager::Instance()->IsInterstitialChannel());
}

// ---- the desktop plugin

class DesktopAdsTest : public AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        // Chosen after the base set-up and before a manager exists.
        SDK::SetBackend(NativeBackend::Desktop);
        // The waits in the tests below are counted against these five seconds.
        DesktopPlugin::videoSeconds = 5;
    }
    void TearDown() override {
        // The channel id is static and would carry over into the next test.
        DesktopPlugin::SetChannelId("");
        AdsTest::TearDown();
    }
    bool WaitFor(const std::function<bool()>& pred) { return RunUntilAnswered(pred); }
};

TEST_F(DesktopAdsTest, VideoClosedEarlyAnswersFalse) {
    int rewards = 0;
    Ads()->ShowVedioAd(AdsManager::GET_HINT, [&] { rewards++; });
    // Two of the five seconds, so the video is still running when it is closed.
    harness->Seconds(2);
    ASSERT_TRUE(DesktopPlugin::IsAdvertShown());
    EXPECT_TRUE(DesktopPlugin::PressClose());
    harness->Seconds(1);
    EXPECT_FALSE(DesktopPlugin::IsAdvertShown());
    EXPECT_EQ(rewards, 0);
    // Shows that the refusal was delivered and is not still waiting in the queue.
    EXPECT_EQ(MainPool::PendingCount(), 0u);
}

TEST_F(DesktopAdsTest, VideoWatchedToTheEndAnswersTrueOnTheMainLoop) {
    bool answered = false, result = false;
    // Asks the SDK directly, because AdsManager passes on a success alone and this test needs to
    // see the answer itself.
    SDK::playVideoAd(AdsManager::EYE_REWARD, [&](bool r) {
        answered = true;
        result = r;
    });
    // Half a second before the end: the advert is still up and no answer has been given.
    harness->Seconds(4.5f);
    EXPECT_TRUE(DesktopPlugin::IsAdvertShown());
    EXPECT_FALSE(answered);
    EXPECT_TRUE(WaitFor([&] { return answered; }));
    EXPECT_TRUE(result);
    EXPECT_FALSE(DesktopPlugin::IsAdvertShown());
}

TEST_F(DesktopAdsTest, CountdownRunsWhileTheGameIsPaused) {
    bool result = false;
    SDK::playVideoAd(AdsManager::UNLOCK_LEVEL, [&](bool r) { result = r; });
    // With game time standing still, the countdown can finish only if it runs on unscaled time.
    eng::Time::SetTimeScale(0);
    harness->Seconds(5.1f);
    EXPECT_TRUE(WaitFor([&] { return result; }));
}

TEST_F(DesktopAdsTest, OverlayIsItsOwnTopCanvasAndItsCloseButtonCanBeTapped) {
    // Starts as true, so the false expected at the end must come from the answer.
    bool answered = false, result = true;
    SDK::playVideoAd(AdsManager::GET_HINT, [&](bool r) {
        answered = true;
        result = r;
    });
    harness->Frame();
    DesktopAdOverlay* overlay = DesktopAdOverlay::Current();
    ASSERT_NE(overlay, nullptr);
    auto* canvas = overlay->GetComponent<eng::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->sortingOrder, DesktopAdOverlay::ADVERT_SORTING_ORDER);
    // The last canvas in the draw order is drawn over the others.
    EXPECT_EQ(eng::Canvas::DrawOrder().back(), canvas);

    // Taps anywhere else land on the advert, not on the game under it.
    eng::GameObject* hit = eng::EventSystem::RaycastObject({200, 200});
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->name, "Shade");
    const eng::Vec2 closeCentre{1424, 776};  // the card's top-right corner at 1920x1080
    hit = eng::EventSystem::RaycastObject(closeCentre);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->name, "CloseBtn");
    harness->Tap(closeCentre);
    EXPECT_TRUE(WaitFor([&] { return answered; }));
    EXPECT_FALSE(result);
}

// Adverts the player did not ask for are drawn only in the demonstration (--advert-demo).
struct AdvertDemo {
    // Switched off again in the destructor, so a failed assertion that leaves the test early does
    // not leave the demonstration on.
    AdvertDemo() { DesktopPlugin::advertDemo = true; }
    ~AdvertDemo() { DesktopPlugin::advertDemo = false; }
};

TEST_F(DesktopAdsTest, WithoutTheDemonstrationNoBannerAndNoFullScreenAdvertCoverTheGame) {
    std::vector<bool> answers;
    SDK::playScreenAd(AdsManager::END_INTERST, [&](bool r) { answers.push_back(r); });
    // The answer comes although nothing is drawn, so code waiting for the advert to end can go on.
    EXPECT_TRUE(WaitFor([&] { return answers.size() == 1; }));
    EXPECT_EQ(answers, std::vector<bool>{true}) << "answered as shown, as the bridge expects";
    EXPECT_FALSE(DesktopPlugin::IsAdvertShown());
    SDK::showBanner();
    harness->Frame();
    EXPECT_FALSE(DesktopPlugin::IsBannerShown());
}

TEST_F(DesktopAdsTest, FullScreenAdvertCountsAsShownWhenClosedAndASecondAdvertWaitsItsTurn) {
    AdvertDemo demo;
    std::vector<bool> answers;
    SDK::playScreenAd(AdsManager::END_INTERST, [&](bool r) { answers.push_back(r); });
    // The second request is refused while the first advert is still open, so its false arrives
    // first. The first advert's true follows when it is closed.
    SDK::playVideoAd(AdsManager::GET_HINT, [&](bool r) { answers.push_back(r); });  // busy
    EXPECT_TRUE(WaitFor([&] { return answers.size() == 1; }));
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_TRUE(DesktopPlugin::PressClose());
    EXPECT_TRUE(WaitFor([&] { return answers.size() == 2; }));
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
    // Nothing is open any more, so there is nothing to close.
    EXPECT_FALSE(DesktopPlugin::PressClose());
}

TEST_F(DesktopAdsTest, BannerStripLetsTapsThroughAndChannelIsConfigurable) {
    AdvertDemo demo;
    // Has to come before the manager is registered, which reads the id once on creation.
    DesktopPlugin::SetChannelId("0001035");
    MakeManagerRoot();
    ChannelManager::RegistSingleton();
    EXPECT_TRUE(ChannelManager::Instance()->IsAnZhi());
    Ads();
    harness->Frame();
    EXPECT_TRUE(DesktopPlugin::IsBannerShown());
    // The strip is on the screen, yet the ray meets nothing there, so a tap would go on to the
    // game.
    EXPECT_EQ(eng::EventSystem::RaycastObject({200, 1050}), nullptr);
    SDK::hideBanner();
    harness->Frame();
    EXPECT_FALSE(DesktopPlugin::IsBannerShown());
}

TEST_F(DesktopAdsTest, ChannelOptionOfTheCommandLine) {
    struct Case {
        std::vector<const char*> args;
        bool ok;
        // A refused option must leave the earlier id as it was, hence keep in the failing cases.
        const char* channel;  // afterwards
    } cases[] = {
        {{"roomlock"}, true, "keep"},
        {{"roomlock", "--channel", "0001028"}, true, "0001028"},
        {{"roomlock", "--headless", "--channel=0001035"}, true, "0001035"},
        {{"roomlock", "--channel"}, false, "keep"},
        {{"roomlock", "--channel="}, false, "keep"},
        {{"roomlock", "--channel", "00'; rm -rf /"}, false, "keep"},
        {{"roomlock", "--channel", "0123456789012345678901234567890123"}, false, "keep"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.args.size() > 1 ? c.args.back() : "no option");
        // Reset for each case, so an id accepted by the case before cannot pass for this one's
        // result.
        DesktopPlugin::SetChannelId("keep");
        std::string error;
        EXPECT_EQ(DesktopPlugin::ReadChannelOption(static_cast<int>(c.args.size()), c.args.data(), error), c.ok);
        // The error text is filled exactly when the option is refused.
        EXPECT_EQ(error.empty(), c.ok);
        EXPECT_EQ(DesktopPlugin::ChannelId(), c.channel);
    }
}

}  // namespace
