// The native bridge and its main-thread queue: failure results, hand-off of answers from the
// plugin's threads to the main loop, order of arrival.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "engine/frame/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/serialize/SceneManager.h"
#include "game/native/MainPool.h"
#include "game/native/SDK.h"
#include "tests/game/native_test_env.h"

using namespace game;

namespace {

class BridgeTest : public gametest::NativeTest {};

TEST_F(BridgeTest, WithoutThePluginAdvertsAnswerFalseBeforeReturningAndStringsAreEmpty) {
    ASSERT_EQ(eng::GameObject::Find("MainPoolObject"), nullptr);
    std::vector<bool> answers;
    SDK::playVideoAd(-1, [&](bool r) { answers.push_back(r); });
    SDK::playScreenAd(3, [&](bool r) { answers.push_back(r); });
    SDK::playNative(0, 0, 0, 100, 50, [&](bool r) { answers.push_back(r); });
    EXPECT_EQ(answers, (std::vector<bool>{false, false, false}));
    SDK::playScreenAd(3, {});  // no callback: nothing to call
    SDK::showBanner();
    SDK::hideBanner();
    SDK::hideNative();
    SDK::sendEvent("a", "b");
    SDK::exitGame();
    EXPECT_EQ(SDK::GetChannel(), "");
    EXPECT_EQ(SDK::getUid(), "");
    EXPECT_FALSE(SDK::checkCanPlayVideoAtPos(-1));
    // The queue is made by the first bridge call all the same.
    EXPECT_NE(eng::GameObject::Find("MainPoolObject"), nullptr);
    EXPECT_EQ(MainPool::PendingCount(), 0u);
}

TEST_F(BridgeTest, CallsThatFailOnThePluginSideGiveTheFailureResults) {
    UseFakePlugin();
    EXPECT_EQ(SDK::GetChannel(), "0001028");
    EXPECT_EQ(SDK::getUid(), "uid-7");
    EXPECT_TRUE(SDK::checkCanPlayVideoAtPos(-1));  // the bridge passes 1 as the second argument
    fake->failing = true;
    int falses = 0;
    SDK::playVideoAd(-2, [&](bool r) { falses += !r; });
    SDK::playNative(1, 0, 0, 1, 1, [&](bool r) { falses += !r; });
    EXPECT_EQ(falses, 2);
    EXPECT_EQ(SDK::GetChannel(), "");
    EXPECT_EQ(SDK::getUid(), "");
    EXPECT_FALSE(SDK::checkCanPlayVideoAtPos(-1));
}

TEST_F(BridgeTest, AnswersWaitForTheNextFrameAndArriveInOrder) {
    UseFakePlugin();
    std::vector<int> delivered;
    SDK::playVideoAd(-1, [&](bool r) { delivered.push_back(r ? 1 : 0); });
    SDK::playScreenAd(3, [&](bool r) { delivered.push_back(r ? 11 : 10); });
    EXPECT_EQ(fake->positions, (std::vector<int>{-1, 3}));
    harness->Frame();
    EXPECT_TRUE(delivered.empty());

    Answer(true);
    Answer(false);
    EXPECT_TRUE(delivered.empty());  // never on the answering thread
    harness->Frame();
    EXPECT_EQ(delivered, (std::vector<int>{1, 10}));
}

TEST_F(BridgeTest, ManyAnswersFromSeveralThreadsAllArriveOnTheMainThreadInArrivalOrder) {
    MainPool::TryInit();
    constexpr int kThreads = 6, kEach = 400;
    std::mutex arrivalLock;
    std::vector<int> arrival;
    std::vector<int> delivered;
    std::atomic<int> offMain{0};
    const auto mainId = std::this_thread::get_id();

    eng::Log::SetEnabled(false);  // one line per answer object
    // Made on the main thread as the game makes them; answered from the plugin's threads.
    std::vector<std::unique_ptr<AdPlayCallback>> callbacks;
    for (int id = 0; id < kThreads * kEach; id++)
        callbacks.push_back(std::make_unique<AdPlayCallback>([&, id](bool r) {
            if (std::this_thread::get_id() != mainId) offMain++;
            delivered.push_back(r ? id : -1);
        }));
    std::vector<std::thread> threads;
    std::atomic<bool> go{false};
    for (int t = 0; t < kThreads; t++)
        threads.emplace_back([&, t] {
            while (!go) std::this_thread::yield();
            for (int i = 0; i < kEach; i++) {
                int id = t * kEach + i;
                std::lock_guard g(arrivalLock);  // the order the answers were handed over
                arrival.push_back(id);
                callbacks[id]->OnResult(true);
            }
        });
    go = true;
    // Frames run while the answers pour in.
    while (true) {
        harness->Frame();
        std::lock_guard g(arrivalLock);
        if (arrival.size() == kThreads * kEach) break;
    }
    for (auto& t : threads) t.join();
    harness->Frame();
    EXPECT_EQ(offMain, 0);
    ASSERT_EQ(delivered.size(), arrival.size());
    EXPECT_EQ(delivered, arrival);
    for (int t = 0; t < kThreads; t++) {  // and so each thread's own order
        int last = -1;
        for (int id : delivered)
            if (id / kEach == t) {
                EXPECT_GT(id, last);
                last = id;
            }
    }
}

TEST_F(BridgeTest, AnActionMayAskAgainAndItsAnswerIsDeliveredInTheSameLoop) {
    UseFakePlugin();
    std::vector<std::string> log;
    SDK::playVideoAd(-1, [&](bool) {
        log.push_back("first");
        // Another request from inside a delivery neither blocks nor waits a frame when the
        // answer is queued at once.
        SDK::playVideoAd(-2, [&](bool) { log.push_back("second"); });
        Answer(true);
    });
    Answer(true);
    harness->Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
}

TEST_F(BridgeTest, AnswersCrossASceneChangeAndEmptyActionsAreDropped) {
    UseFakePlugin();
    bool got = false;
    SDK::playVideoAd(-1, [&](bool r) { got = r; });
    SDK::playScreenAd(3, {});
    Answer(true);
    Answer(true);  // no action: nothing is queued
    EXPECT_EQ(MainPool::PendingCount(), 1u);
    ASSERT_TRUE(eng::SceneManager::LoadScene("native_other"));
    EXPECT_NE(eng::GameObject::Find("MainPoolObject"), nullptr);
    harness->Frame();
    EXPECT_TRUE(got);
}

TEST_F(BridgeTest, AWorldResetDropsAnswersOfTheOldWorld) {
    UseFakePlugin();
    int calls = 0;
    SDK::playVideoAd(-1, [&](bool) { calls++; });
    SDK::playVideoAd(-1, [&](bool) { calls++; });
    Answer(true);
    eng::Engine::ResetWorld();
    Answer(true);  // late answer to a request of the old world
    EXPECT_EQ(MainPool::PendingCount(), 0u);
    MainPool::TryInit();
    harness->Frames(2);
    EXPECT_EQ(calls, 0);
}

}  // namespace
