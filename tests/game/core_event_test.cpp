// The event bus: subscription order, removal of the last equal handler, delivery snapshots;
// closures with an owner, removed by id, by owner or with the owner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "game/core/EventDispatcher.h"
#include "tests/game/core_test_env.h"

using namespace game;
using Handler = EventDispatcher::EventHandler;

namespace {

// One call log shared by listeners, components and closures, so its order is the order of delivery
// across all of them. Being static it outlives each test, which is why SetUp clears it.
std::vector<std::string>& Calls() {
    static std::vector<std::string> c;
    return c;
}

// A plain object, not a component. Its label tells in the log which instance was called.
struct Listener {
    std::string label;
    void OnEvent(const std::any&) { Calls().push_back(label); }
    // One-shot: removes itself with a handler built anew.
    void OnOnce(const std::any&) {
        Calls().push_back(label);
        // The new handler is a different value from the subscribed one. It still finds it, since
        // handlers compare by object and method.
        EventDispatcher::Instance()->RemoveEventListener(EventNameList::CameraResetPosEvent,
                                                         Handler::Bind(this, &Listener::OnOnce));
    }
};

// A component, so that it can own closures and be destroyed together with its GameObject.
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
    // Bound while the fixture is constructed, which is before SetUp runs.
    EventDispatcher& bus = *EventDispatcher::Instance();
    Listener a{"A"}, b{"B"};
};

TEST_F(EventDispatcherTest, RaisingANameNobodyListensToCallsNothingAndAnswersFalse) {
    EXPECT_FALSE(bus.InvokeEvent(EventNameList::RefreshEyeNum));
    bus.AddEventListener(EventNameList::RefreshEyeNum, Handler::Bind(&a, &Listener::OnEvent));
    // The answer concerns this name alone: a listener on another event does not count.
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
    // Of A, B, A the last A goes and A, B remains. Taking the first equal one would leave B, A,
    // which is why the order is compared and not just the count.
    bus.RemoveEventListener(EventNameList::RefreshEyeNum, Handler::Bind(&a, &Listener::OnEvent));
    bus.InvokeEvent(EventNameList::RefreshEyeNum);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"A", "B"}));
}

TEST_F(EventDispatcherTest, RemovingTheOnlyHandlerRemovesTheEntry) {
    bus.AddEventListener(EventNameList::RefreshBackCameraBtn, Handler::Bind(&a, &Listener::OnEvent));
    bus.RemoveEventListener(EventNameList::RefreshBackCameraBtn, Handler::Bind(&b, &Listener::OnEvent));  // not there
    // Removing a handler that was not subscribed must leave the existing one in place.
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
    // The first raise calls A and B, the second only B. A's removal of itself in the middle of the
    // first raise must not make B lose its turn.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"A", "B", "B"}));
}

TEST_F(EventDispatcherTest, ChangesDuringARaiseTakeEffectFromTheNextRaise) {
    // Subscribed first, it changes the list while the raise is still going on: it removes a
    // handler whose turn is yet to come and adds a new one.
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
    // The raise works on the list as it stood at its start, so A still runs although already
    // removed, and B waits for the next raise.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"M", "A"}));  // A removed meanwhile, B added meanwhile
    // Without this, the next raise would log M again and subscribe B a second time.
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
    // Same object with another method, then another object with the same method: each near miss
    // must leave the count at 1.
    bus.RemoveEventListener(EventNameList::EndNamePanel, Handler::Bind(&t, &Two::Second));
    bus.RemoveEventListener(EventNameList::EndNamePanel, Handler::Bind(&other, &Two::First));
    EXPECT_EQ(bus.ListenerCount(EventNameList::EndNamePanel), 1u);
    bus.RemoveEventListener(EventNameList::EndNamePanel, Handler::Bind(&t, &Two::First));
    EXPECT_EQ(bus.ListenerCount(EventNameList::EndNamePanel), 0u);
}

TEST_F(EventDispatcherTest, RemoveAllOnANameWithoutEntryDoesNothing) {
    bus.AddEventListener(EventNameList::RefreshEyeNum, Handler::Bind(&a, &Listener::OnEvent));
    // Nothing listens to this name, and the listener on the other event has to survive the call.
    bus.RemoveEventListenerAll(EventNameList::CameraResetPosEvent);
    EXPECT_TRUE(bus.InvokeEvent(EventNameList::RefreshEyeNum));
    bus.RemoveEventListenerAll(EventNameList::RefreshEyeNum);
    EXPECT_FALSE(bus.InvokeEvent(EventNameList::RefreshEyeNum));
}

TEST_F(EventDispatcherTest, DataReachesTheHandler) {
    struct Reader {
        int seen = 0;
        // The three values tell the outcomes apart: 0 means never called, -1 called without data,
        // anything else the data itself. any_cast throws if the data is not exactly an int.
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
    // The component is destroyed while its bound handler is still subscribed, so the bus is left
    // with a handler whose object is gone.
    eng::DestroyImmediate(s->gameObject);
    bus.InvokeEvent(EventNameList::RefreshEyeNum);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"A"}));
    // After the raise only A's handler is counted; the dead one no longer is.
    EXPECT_EQ(bus.ListenerCount(EventNameList::RefreshEyeNum), 1u);
}

// Level 7's pattern: one closure per doorway, each carrying its gate and direction.
TEST_F(EventDispatcherTest, ClosuresCarryTheirOwnDataAndAreRemovedOneByOneById) {
    auto* owner = eng::GameObject::Create("Level")->AddComponent<Subscriber>();
    // It holds its data by value, so each subscription keeps its own gate and direction after the
    // loop variables are gone.
    struct Doorway {  // a small handler object
        std::string gate;
        int direction;
        void operator()(const std::any&) const { Calls().push_back(gate + std::to_string(direction)); }
    };
    std::vector<ListenerId> ids;
    for (auto [gate, dir] : {std::pair{"g1", 1}, {"g2", 2}, {"g3", 1}})
        ids.push_back(bus.AddEventListener(EventNameList::CameraResetPosEvent, owner, Doorway{gate, dir}));
    // A closure that takes no event data is accepted as well.
    ids.push_back(bus.AddEventListener(EventNameList::CameraResetPosEvent, owner, [] { Calls().push_back("plain"); }));
    // An id converts to true once a subscription was made; a refused one converts to false.
    EXPECT_TRUE(ids[0] && ids[1] && ids[2] && ids[3]);
    EXPECT_NE(ids[0], ids[1]);

    // Removal by id reports whether something was removed: true the first time, false for a spent
    // id and for a default one.
    EXPECT_TRUE(bus.RemoveEventListener(ids[1]));
    EXPECT_FALSE(bus.RemoveEventListener(ids[1]));  // already gone
    EXPECT_FALSE(bus.RemoveEventListener(ListenerId{}));
    // A bound handler of the same object is never equal to a closure.
    bus.RemoveEventListener(EventNameList::CameraResetPosEvent, Handler::Bind(owner, &Subscriber::OnEvent));
    bus.InvokeEvent(EventNameList::CameraResetPosEvent);
    // Gate and direction are joined, so g1 with 1 reads "g11" and g3 with 1 reads "g31". The
    // missing g2 shows that its id removed that closure and no neighbour.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"g11", "g31", "plain"}));

    // Ids also remove bound handlers.
    ListenerId bound = bus.AddEventListener(EventNameList::RefreshEyeNum, Handler::Bind(&a, &Listener::OnEvent));
    // The overload for bound handlers answers an id too, so a caller can remove one without
    // building an equal handler.
    EXPECT_TRUE(bus.RemoveEventListener(bound));
    EXPECT_FALSE(bus.InvokeEvent(EventNameList::RefreshEyeNum));
}

TEST_F(EventDispatcherTest, AnOwnersClosuresGoWithItAndAreNeverCalledAfter) {
    // Three owners, so that the test can tell the closures lost with one owner from those that
    // must stay.
    auto* doomed = eng::GameObject::Create("Doomed")->AddComponent<Subscriber>();
    auto* keeper = eng::GameObject::Create("Keeper")->AddComponent<Subscriber>();
    auto* killer = eng::GameObject::Create("Killer")->AddComponent<Subscriber>();
    // The first handler destroys the owner of the later ones in the middle of the raise.
    bus.AddEventListener(EventNameList::RefreshEyeNum, killer, [doomed] {
        Calls().push_back("kill");
        // DestroyImmediate takes effect inside the raise, when the doomed closure is already due
        // in this delivery. The bus therefore has to look at the owner just before each call, not
        // only when the raise starts.
        eng::DestroyImmediate(doomed->gameObject);
    });
    bus.AddEventListener(EventNameList::RefreshEyeNum, doomed, [] { Calls().push_back("doomed"); });
    bus.AddEventListener(EventNameList::RefreshMainUiText, doomed, [] { Calls().push_back("doomed"); });
    bus.AddEventListener(EventNameList::RefreshEyeNum, keeper, [] { Calls().push_back("keeper"); });
    bus.InvokeEvent(EventNameList::RefreshEyeNum);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"kill", "keeper"}));
    // The closures of killer and keeper remain.
    EXPECT_EQ(bus.ListenerCount(EventNameList::RefreshEyeNum), 2u);
    // The count drops although this event has not been raised since the owner died, so the cleanup
    // does not depend on a raise.
    EXPECT_EQ(bus.ListenerCount(EventNameList::RefreshMainUiText), 0u);
    EXPECT_FALSE(bus.InvokeEvent(EventNameList::RefreshMainUiText));
    EXPECT_EQ(LinesContaining("destroyed without removing"), 0);  // owned closures end quietly

    // Removing by owner takes all of its closures and leaves the others.
    bus.AddEventListener(EventNameList::RefreshMainUiText, keeper, [] {});
    bus.RemoveOwnedListeners(keeper);
    // Keeper had closures on both events and loses both; killer's is the one left here.
    EXPECT_EQ(bus.ListenerCount(EventNameList::RefreshEyeNum), 1u);
    EXPECT_EQ(bus.ListenerCount(EventNameList::RefreshMainUiText), 0u);

    // No owner: refused with an error, nothing subscribed.
    EXPECT_FALSE(bus.AddEventListener(EventNameList::EndNamePanel, nullptr, [] {}));
    // The false id above is not the only sign: the refusal is logged exactly once.
    EXPECT_EQ(ErrorsContaining("was not subscribed"), 1);
    EXPECT_EQ(bus.ListenerCount(EventNameList::EndNamePanel), 0u);
}

// The level scripts' one-shot handlers on the camera's return to the room view.
TEST_F(EventDispatcherTest, OneShotClosuresRunOnceEvenWhenTheyRaiseAgain) {
    auto* level = eng::GameObject::Create("Level")->AddComponent<Subscriber>();
    int ran = 0;
    // The closure has to leave the list before it is called. If it were removed only afterwards,
    // the raise inside it would call it again and recurse without end.
    bus.AddEventListenerOnce(EventNameList::CameraResetPosEvent, level, [&ran](const std::any&) {
        ran++;
        EventDispatcher::Instance()->InvokeEvent(EventNameList::CameraResetPosEvent);  // re-entrant
    });
    bus.InvokeEvent(EventNameList::CameraResetPosEvent);
    bus.InvokeEvent(EventNameList::CameraResetPosEvent);
    // Three raises took place, two from the test and one from inside the closure, yet it ran once.
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(bus.ListenerCount(EventNameList::CameraResetPosEvent), 0u);

    // The hand-written form: a closure that removes itself by its own id.
    auto self = std::make_shared<ListenerId>();
    *self = bus.AddEventListener(EventNameList::CameraResetPosEvent, level, [self] {
        // The id does not exist until AddEventListener returns, so the closure cannot capture it
        // by value. It captures a shared pointer instead, which the assignment fills before the
        // first raise.
        Calls().push_back("self");
        EventDispatcher::Instance()->RemoveEventListener(*self);
    });
    bus.InvokeEvent(EventNameList::CameraResetPosEvent);
    bus.InvokeEvent(EventNameList::CameraResetPosEvent);
    // The second raise adds nothing, as the closure removed itself during the first.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"self"}));
}

}  // namespace
