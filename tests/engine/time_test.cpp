// Delayed calls and routines on the scaled and unscaled clocks, and their owners.
#include <gtest/gtest.h>

#include "engine/harness/Harness.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Routine.h"
#include "engine/time/Time.h"

using namespace eng;

namespace {

// Checks delayed calls and coroutine routines by advancing a harness whose frames last 0.1 s, so a
// number of frames translates directly into elapsed time. Host adds nothing to Component and
// serves as the owner of the calls and routines. A routine runs up to its first co_await inside
// StartRoutine, and later frames resume it. Time scale zero must stop scaled waits but not
// realtime ones, and destroying or deactivating the owner ends its routines.
class Host : public Component {};

class TimeTest : public ::testing::Test {
protected:
    // Declared before host because members are initialised in this order, so the harness exists
    // when the object is created.
    Harness h{HarnessOptions{.frameStep = 0.1f}};
    Host* host = GameObject::Create("Host")->AddComponent<Host>();
};

TEST_F(TimeTest, InvokeFiresOnceAfterItsDelayOnScaledTime) {
    int calls = 0;
    // 0.35 lies between two frames, so rounding in the summed steps cannot shift the call away
    // from the fourth.
    host->Invoke([&] { calls++; }, 0.35f);
    h.Frames(3);
    EXPECT_EQ(calls, 0);
    h.Frames(1);
    EXPECT_EQ(calls, 1);
    h.Frames(10);
    EXPECT_EQ(calls, 1);
}

TEST_F(TimeTest, TimeScaleZeroHoldsScaledCallsAndRoutines) {
    int calls = 0;
    host->Invoke([&] { calls++; }, 0.2f);
    int steps = 0;
    // The counter comes in as a parameter and not as a capture: a coroutine keeps its parameters,
    // whereas captures live in the lambda object, which is gone after this statement.
    host->StartRoutine([](int& s) -> Routine {
        s++;
        co_await WaitForSeconds{0.2f};
        s++;
    }(steps));
    Time::SetTimeScale(0);
    h.Frames(10);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(steps, 1);
    Time::SetTimeScale(1);
    // Two frames would land right on 0.2 s; the third leaves room for rounding.
    h.Frames(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(steps, 2);
}

TEST_F(TimeTest, RealtimeWaitsRunWhileTimeIsFrozen) {
    bool done = false;
    host->StartRoutine([](bool& d) -> Routine {
        co_await WaitForSecondsRealtime{0.3f};
        d = true;
    }(done));
    Time::SetTimeScale(0);
    h.Frames(4);
    EXPECT_TRUE(done);
}

TEST_F(TimeTest, InvokeRepeatingRepeatsUntilCancelled) {
    int calls = 0;
    InvokeId id = host->InvokeRepeating([&] { calls++; }, 0.1f, 0.2f);
    h.Frames(6);  // t = 0.6: calls at 0.1, 0.3, 0.5
    EXPECT_EQ(calls, 3);
    // The next call would be due at 0.7, so the ten frames that follow would show a failed cancel.
    host->CancelInvoke(id);
    h.Frames(10);
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(host->IsInvoking());
}

TEST_F(TimeTest, CallsAndRoutinesDieWithTheirOwner) {
    int calls = 0, steps = 0;
    host->Invoke([&] { calls++; }, 0.3f);
    host->StartRoutine([](int& s) -> Routine {
        for (;;) {
            co_await NextFrame{};
            s++;
        }
    }(steps));
    h.Frames(1);
    int before = steps;
    Destroy(host->gameObject);
    h.Frames(10);
    EXPECT_EQ(calls, 0);
    // One more step is allowed, since a routine may still run in the frame in which the Destroy is
    // carried out.
    EXPECT_LE(steps, before + 1);
}

TEST_F(TimeTest, RoutineStopsWhenItsObjectIsDeactivated) {
    int steps = 0;
    host->StartRoutine([](int& s) -> Routine {
        for (;;) {
            s++;
            co_await NextFrame{};
        }
    }(steps));
    h.Frames(3);
    host->gameObject->SetActive(false);
    int at = steps;
    h.Frames(3);
    // Switching the object on again must not revive the routine: deactivation ends it and does not
    // pause it.
    host->gameObject->SetActive(true);
    h.Frames(3);
    EXPECT_EQ(steps, at);
}

TEST_F(TimeTest, NextFrameWaitUntilAndNestedRoutines) {
    std::vector<std::string> log;
    bool flag = false;
    auto child = [](std::vector<std::string>& l) -> Routine {
        l.push_back("child start");
        co_await WaitForSeconds{0.2f};
        l.push_back("child end");
    };
    host->StartRoutine([](std::vector<std::string>& l, bool& f, auto childFn) -> Routine {
        l.push_back("start");
        co_await NextFrame{};
        l.push_back("frame");
        co_await WaitUntil{[&f] { return f; }};
        l.push_back("until");
        co_await childFn(l);
        l.push_back("after child");
    }(log, flag, child));
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));
    h.Frames(1);
    EXPECT_EQ(log.back(), "frame");
    h.Frames(3);
    EXPECT_EQ(log.back(), "frame");
    flag = true;
    h.Frames(1);
    // Once the flag is set, a single frame passes the wait and also runs the child up to its own
    // first wait.
    EXPECT_EQ(log, (std::vector<std::string>{"start", "frame", "until", "child start"}));
    h.Frames(3);
    EXPECT_EQ(log.back(), "after child");
}

TEST_F(TimeTest, StopRoutineAndStopAll) {
    int a = 0, b = 0;
    auto loop = [](int& n) -> Routine {
        for (;;) {
            n++;
            co_await NextFrame{};
        }
    };
    RoutineId ra = host->StartRoutine(loop(a));
    host->StartRoutine(loop(b));
    h.Frames(2);
    host->StopRoutine(ra);
    h.Frames(2);
    // Each loop counts once on starting and once per frame: a gets 1 + 2 = 3 before it is stopped,
    // b gets 1 + 4 = 5.
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 5);
    host->StopAllRoutines();
    h.Frames(2);
    EXPECT_EQ(b, 5);
}

}  // namespace
