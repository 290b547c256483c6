// The event bus: subscription order, removal of the last equal handler, delivery snapshots.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "game/core/EventDispatcher.h"
#include "tests/game/core_test_env.h"

using namespace game;
using Handler = EventDispatcher::EventHandler;

namespace {

std::vector<std::string>& Calls() {
    static std::vector<std::string> c;
    return c;
}

struct Listener {
    std::string label;
    void OnEvent(const std::any&) { Calls().push_back(label); }
    // One-shot: removes itself with a handler built anew.
    void OnOnce(const std::any&) {
        Calls().push_back(label);
        EventDispatcher::Instance()->RemoveEventListener(EventNameList::CameraResetPosEvent,
                                                         Handler::Bind(this, &Listener::OnOnce));
    }
};

class Subscriber : public eng::Component {
public:
    void OnEvent(const std::any&) { Calls().push_back("subscriber"); }
};

class EventDispatcherTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Calls().clear();
    }
    EventDispatcher& bus = *EventDispatcher::Instance();
    Listener a{"A"}, b{"B"};
};

TEST_F(EventDispatcherTest, RaisingANameNobodyListensToCallsNothingAndAnswersFalse) {
    EXPECT_FALSE(bus.InvokeEvent(EventNameList::RefreshEyeNum));
    bus.AddEventListener(EventNameList::RefreshEyeNum, Handler::Bind(&a, &Listener::OnEvent));
    EXPECT_FALSE(bus.InvokeEvent(EventNameList::RefreshMainUiText));
    EXPECT_TRUE(bus.InvokeEvent(EventNameList::RefreshEyeNum));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"A"}));
}

TEST_F(EventDispatcherTest, HandlersRunInSubscriptionOrderAndRemovalTakesTheLastEqualOne) {
    bus.AddEventListener(EventNameList::RefreshEyeNum, Handler::Bind(&a, &Listener::OnEvent));
    bus.AddEventListener(EventNameList::RefreshEyeNum, Handler::Bind(&b, &Listener::OnEvent));
    bus.AddEventListener(EventNameList::RefreshEyeNum, Handler::Bind(&a, &Listener::OnEvent));
    bus.InvokeEvent(EventNameList::RefreshEyeNum);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"A", "B", "A"}));

    Calls().clear();
    bus.RemoveEventListener(EventNameList::RefreshEyeNum, Handler::Bind(&a, &Listener::OnEvent));
    bus.InvokeEvent(EventNameList::RefreshEyeNum);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"A", "B"}));
}

TEST_F(EventDispatcherTest, RemovingTheOnlyHandlerRemovesTheEntry) {
    bus.AddEventListener(EventNameList::RefreshBackCameraBtn, Handler::Bind(&a, &Listener::OnEvent));
    bus.RemoveEventListener(EventNameList::RefreshBackCameraBtn, Handler::Bind(&b, &Listener::OnEvent));  // not there
    EXPECT_EQ(bus.ListenerCount(EventNameList::RefreshBackCameraBtn), 1u);
    bus.RemoveEventListener(EventNameList::RefreshBackCameraBtn, Handler::Bind(&a, &Listener::OnEvent));
    EXPECT_FALSE(bus.InvokeEvent(EventNameList::RefreshBackCameraBtn));
    EXPECT_TRUE(Calls().empty());
}

TEST_F(EventDispatcherTest, AHandlerThatRemovesItselfRunsOnceInThatRaiseAndNotInTheNext) {
    bus.AddEventListener(EventNameList::CameraResetPosEvent, Handler::Bind(&a, &Listener::OnOnce));
    bus.AddEventListener(EventNameList::CameraResetPosEvent, Handler::Bind(&b, &Listener::OnEvent));
    bus.InvokeEvent(EventNameList::CameraResetPosEvent);
    bus.InvokeEvent(EventNameList::CameraResetPosEvent);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"A", "B", "B"}));
}

TEST_F(EventDispatcherTest, ChangesDuringARaiseTakeEffectFromTheNextRaise) {
    struct Meddler {
        Listener* victim;
        Listener* late;
        void OnEvent(const std::any&) {
            Calls().push_back("M");
            auto* d = EventDispatcher::Instance();
            d->RemoveEventListener(EventNameList::RefreshEyeNum, Handler::Bind(victim, &Listener::OnEvent));
            d->AddEventListener(EventNameList::RefreshEyeNum, Handler::Bind(late, &Listener::OnEvent));
        }
    } m{&a, &b};
    bus.AddEventListener(EventNameList::RefreshEyeNum, Handler::Bind(&m, &Meddler::OnEvent));
    bus.AddEventListener(EventNameList::RefreshEyeNum, Handler::Bind(&a, &Listener::OnEvent));
    bus.InvokeEvent(EventNameList::RefreshEyeNum);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"M", "A"}));  // A removed meanwhile, B added meanwhile
    bus.RemoveEventListener(EventNameList::RefreshEyeNum, Handler::Bind(&m, &Meddler::OnEvent));
    Calls().clear();
    bus.InvokeEvent(EventNameList::RefreshEyeNum);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"B"}));
}

TEST_F(EventDispatcherTest, HandlersAreEqualBySameObjectAndSameMethodOnly) {
    struct Two {
        void First(const std::any&) { Calls().push_back("first"); }
        void Second(const std::any&) { Calls().push_back("second"); }
    } t, other;
    bus.AddEventListener(EventNameList::EndNamePanel, Handler::Bind(&t, &Two::First));
    bus.RemoveEventListener(EventNameList::EndNamePanel, Handler::Bind(&t, &Two::Second));
    bus.RemoveEventListener(EventNameList::EndNamePanel, Handler::Bind(&other, &Two::First));
    EXPECT_EQ(bus.ListenerCount(EventNameList::EndNamePanel), 1u);
    bus.RemoveEventListener(EventNameList::EndNamePanel, Handler::Bind(&t, &Two::First));
    EXPECT_EQ(bus.ListenerCount(EventNameList::EndNamePanel), 0u);
}

TEST_F(EventDispatcherTest, RemoveAllOnANameWithoutEntryDoesNothing) {
    bus.AddEventListener(EventNameList::RefreshEyeNum, Handler::Bind(&a, &Listener::OnEvent));
    bus.RemoveEventListenerAll(EventNameList::CameraResetPosEvent);
    EXPECT_TRUE(bus.InvokeEvent(EventNameList::RefreshEyeNum));
    bus.RemoveEventListenerAll(EventNameList::RefreshEyeNum);
    EXPECT_FALSE(bus.InvokeEvent(EventNameList::RefreshEyeNum));
}

TEST_F(EventDispatcherTest, DataReachesTheHandler) {
    struct Reader {
        int seen = 0;
        void OnEvent(const std::any& data) { seen = data.has_value() ? std::any_cast<int>(data) : -1; }
    } r;
    bus.AddEventListener(EventNameList::EndStoryBgPanel, Handler::Bind(&r, &Reader::OnEvent));
    bus.InvokeEvent(EventNameList::EndStoryBgPanel, 7);
    EXPECT_EQ(r.seen, 7);
    bus.InvokeEvent(EventNameList::EndStoryBgPanel);
    EXPECT_EQ(r.seen, -1);
}

TEST_F(EventDispatcherTest, ADestroyedSubscriberIsSkippedInsteadOfCalled) {
    auto* s = eng::GameObject::Create("Listener")->AddComponent<Subscriber>();
    bus.AddEventListener(EventNameList::RefreshEyeNum, Handler::Bind(s, &Subscriber::OnEvent));
    bus.AddEventListener(EventNameList::RefreshEyeNum, Handler::Bind(&a, &Listener::OnEvent));
    eng::DestroyImmediate(s->gameObject);
    bus.InvokeEvent(EventNameList::RefreshEyeNum);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"A"}));
    EXPECT_EQ(bus.ListenerCount(EventNameList::RefreshEyeNum), 1u);
}

}  // namespace
