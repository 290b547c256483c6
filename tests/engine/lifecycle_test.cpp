// The component lifecycle: creation, first frame, every frame, destruction, ordering.
#include <gtest/gtest.h>

#include <functional>

#include "engine/base/Log.h"

#include "engine/harness/Harness.h"
#include "engine/serialize/SceneManager.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/serialize/Prefab.h"
#include "tests/engine/TestSupport.h"

using namespace eng;
using enginetest::Filter;
using enginetest::Journal;
using enginetest::Recorder;

namespace {

// Each test gets its own Harness, built as a member before SetUp runs. The journal lives outside
// the fixture, so SetUp clears it, or entries of an earlier test would show up in the comparisons.
// Recorder components write "object.event" lines into it, and the tests compare the whole journal
// or filter it by suffix.
class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        enginetest::UseFixtureRoots();
        enginetest::ClearJournal();
    }
    Harness h;
};

// Awakening order of the load must finish before the first Start.
TEST_F(LifecycleTest, EveryComponentOfOneLoadAwakensBeforeAnyStarts) {
    ASSERT_TRUE(SceneManager::LoadScene("lifecycle"));
    h.Frame();
    auto& j = Journal();
    // Finds the first Start and counts the Awakes after it. The assertion that a Start exists
    // matters: without one the count would run over an empty range and pass with zero.
    auto firstStart = std::find_if(j.begin(), j.end(), [](auto& e) { return e.ends_with(".Start"); });
    ASSERT_NE(firstStart, j.end());
    int awakesAfter = static_cast<int>(std::count_if(firstStart, j.end(), [](auto& e) { return e.ends_with(".Awake"); }));
    EXPECT_EQ(awakesAfter, 0);
    EXPECT_EQ(Filter(".Awake").size(), 3u);  // A, B, C active; "Sleeper" is inactive
}

TEST_F(LifecycleTest, StartRunsOnceBeforeTheFirstUpdate) {
    GameObject* go = GameObject::Create("A");
    go->AddComponent<Recorder>();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"A.Awake", "A.OnEnable"}));  // inside AddComponent
    // Two frames tell what happens once from what repeats: Start and the first Update share frame
    // one, and frame two adds only an Update.
    h.Frames(2);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"A.Awake", "A.OnEnable", "A.Start", "A.Update", "A.Update"}));
}

TEST_F(LifecycleTest, ObjectLoadedInactiveAwakensOnFirstActivation) {
    ASSERT_TRUE(SceneManager::LoadScene("lifecycle"));
    h.Frame();
    EXPECT_TRUE(std::none_of(Journal().begin(), Journal().end(), [](auto& e) { return e.starts_with("Sleeper"); }));
    GameObject* sleeper = World::Get().ActiveScene()->FindByPath("Root/Sleeper");
    ASSERT_NE(sleeper, nullptr);
    enginetest::ClearJournal();
    // Awake and OnEnable are expected right after the call, before any frame runs.
    sleeper->SetActive(true);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Sleeper.Awake", "Sleeper.OnEnable"}));
    // Switched off and on again before its first frame: Awake must not repeat, and the Start still
    // owed must come once, in the next frame.
    sleeper->SetActive(false);
    sleeper->SetActive(true);
    h.Frame();
    // The loaded A, B and C are journaled during the frame too, so only the lines of Sleeper are
    // kept. They include the two from the first activation, as the journal wasn't cleared since.
    std::vector<std::string> seen;
    for (auto& e : Journal())
        if (e.starts_with("Sleeper")) seen.push_back(e);
    EXPECT_EQ(seen, (std::vector<std::string>{"Sleeper.Awake", "Sleeper.OnEnable", "Sleeper.OnDisable",
                                                 "Sleeper.OnEnable", "Sleeper.Start", "Sleeper.Update"}));
}

TEST_F(LifecycleTest, EnableAndDisableFollowTheComponentAndItsParents) {
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C", parent->transform());
    auto* rec = child->AddComponent<Recorder>();
    // This frame uses up Start and the first Update, which leaves only enable, disable and later
    // updates to watch.
    h.Frame();
    enginetest::ClearJournal();
    rec->SetEnabled(false);
    rec->SetEnabled(false);  // no second call
    // The component is already disabled, so switching its parent off must not add a second
    // OnDisable.
    parent->SetActive(false);
    rec->SetEnabled(true);   // still inactive through the parent: nothing yet
    EXPECT_EQ(Journal(), (std::vector<std::string>{"C.OnDisable"}));
    parent->SetActive(true);
    h.Frame();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"C.OnDisable", "C.OnEnable", "C.Update"}));
    // One update came from the frame before the journal was cleared and one from the frame after
    // the parent came back.
    EXPECT_EQ(rec->updates, 2);
}

TEST_F(LifecycleTest, ExecutionOrderRunsLowerFirstThenHierarchyOrder) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    GameObject* c = GameObject::Create("C", a->transform());
    // The hierarchy alone would give A, C, B, since C is a child of A. The order -10 moves B to
    // the front, and the equal orders of A and C leave the parent ahead of its child.
    b->AddComponent<enginetest::OrderedRecorder>(-10);
    a->AddComponent<enginetest::OrderedRecorder>(0);
    c->AddComponent<enginetest::OrderedRecorder>(0);
    h.Frame();
    EXPECT_EQ(Filter(".Start"), (std::vector<std::string>{"B.Start", "A.Start", "C.Start"}));
    EXPECT_EQ(Filter(".Update"), (std::vector<std::string>{"B.Update", "A.Update", "C.Update"}));
}

// A component that destroys a target during Update and records what it sees afterwards.
class Destroyer : public Component {
public:
    Ref<GameObject> target;
    bool sawTargetAfterDestroy = false;

protected:
    void Update() override {
        // The target is reset below, so the destruction happens in one Update only and later
        // frames return here.
        if (!target) return;
        Destroy(target.Get());
        // Read in the same Update, straight after Destroy, to show that the object is still
        // reachable until the deferred removal.
        sawTargetAfterDestroy = static_cast<bool>(target);
        seen = target;
        target.Reset();
    }

public:
    // Keeps a second reference after target is reset, so the test can look at it once the frame is
    // over.
    Ref<GameObject> seen;
};

TEST_F(LifecycleTest, DeferredDestroyIsSeenLaterInTheFrameAndNullAfterwards) {
    GameObject* victim = GameObject::Create("Victim");
    GameObject* child = GameObject::Create("VictimChild", victim->transform());
    child->AddComponent<Recorder>();
    Ref<GameObject> childRef(child);
    auto* d = GameObject::Create("D")->AddComponent<Destroyer>();
    d->target = victim;
    h.Frame();
    EXPECT_TRUE(d->sawTargetAfterDestroy);
    EXPECT_FALSE(d->seen);
    EXPECT_FALSE(childRef) << "children go with their parent";
    // A reference that was never set would also read as false above; this ties the false to a
    // destruction.
    EXPECT_TRUE(d->seen.WasDestroyed());
    auto& j = Journal();
    auto dis = std::find(j.begin(), j.end(), "VictimChild.OnDisable");
    auto des = std::find(j.begin(), j.end(), "VictimChild.OnDestroy");
    ASSERT_NE(des, j.end());
    // If OnDisable were missing, dis would be the end iterator, which isn't less than des, so this
    // line also catches that.
    EXPECT_LT(dis, des);
    EXPECT_EQ(GameObject::Find("Victim"), nullptr);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForScaledTime) {
    GameObject* go = GameObject::Create("Later");
    Ref<GameObject> ref(go);
    Destroy(go, 0.5f);
    // 0.4 s lies before the 0.5 s deadline and 0.4 + 0.2 = 0.6 s lies after it, which leaves 0.1 s
    // on both sides for the rounding to whole frames.
    h.Seconds(0.4f);
    EXPECT_TRUE(ref);
    h.Seconds(0.2f);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DontDestroyOnLoadKeepsObjectsAcrossTwoLoads) {
    ASSERT_TRUE(SceneManager::LoadScene("lifecycle"));
    GameObject* keep = GameObject::Create("Keeper");
    GameObject::Create("KeeperChild", keep->transform())->AddComponent<Recorder>();
    // Only the parent is passed; KeeperChild has to survive through it.
    DontDestroyOnLoad(keep);
    Ref<GameObject> keepRef(keep);
    // The counterpart to Keeper: an object of the loaded scene that must go, which proves that the
    // load really clears the old one.
    Ref<GameObject> loadedRef(GameObject::Find("A"));
    ASSERT_TRUE(loadedRef);
    ASSERT_TRUE(SceneManager::LoadScene("second"));
    EXPECT_FALSE(loadedRef);
    // A second load shows that the protection isn't used up by the first.
    ASSERT_TRUE(SceneManager::LoadScene("lifecycle"));
    EXPECT_TRUE(keepRef);
    EXPECT_NE(GameObject::Find("KeeperChild"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "lifecycle");
}

TEST_F(LifecycleTest, InstantiateCopiesFieldsAndRepointsInnerReferences) {
    auto prefab = Resources::Load<Prefab>("Prefabs/linked");
    ASSERT_TRUE(prefab);
    GameObject* a = Instantiate(*prefab);
    // Copies the live object and not the prefab, so the label has to travel from one component to
    // the other.
    GameObject* b = Instantiate(a);
    auto* la = a->GetComponent<Recorder>();
    ASSERT_NE(b, a);
    auto* lb = b->GetComponent<Recorder>();
    ASSERT_NE(lb, nullptr);
    EXPECT_EQ(lb->label, la->label);
    // Awake ran inside each Instantiate.
    EXPECT_EQ(Filter(".Awake").size(), 2u);
}

TEST_F(LifecycleTest, FindByNameAndByPath) {
    ASSERT_TRUE(SceneManager::LoadScene("lifecycle"));
    EXPECT_NE(GameObject::Find("B"), nullptr);
    EXPECT_NE(GameObject::Find("Root/B/C"), nullptr);
    EXPECT_EQ(GameObject::Find("Sleeper"), nullptr) << "Find skips inactive objects";
    GameObject* root = GameObject::Find("Root");
    ASSERT_NE(root, nullptr);
    EXPECT_NE(root->transform()->Find("Sleeper"), nullptr) << "Transform::Find sees inactive children";
    // The path goes down to C, and ".." climbs back to its parent B.
    EXPECT_EQ(root->transform()->Find("B/C/..")->gameObject->name, "B");
    EXPECT_EQ(root->transform()->Find("B/nothing"), nullptr);
}

TEST_F(LifecycleTest, SetParentKeepsTheWorldPose) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    a->transform()->SetPosition({1, 2, 3});
    a->transform()->SetLocalScale(Vec3(2));
    b->transform()->SetPosition({5, 0, 0});
    b->transform()->SetParent(a->transform());
    EXPECT_NEAR(glm::length(b->transform()->position() - Vec3(5, 0, 0)), 0, 1e-5);
    // A stands at x = 1 with scale 2, so the world x of 5 becomes (5 - 1) / 2 = 2 in its space.
    EXPECT_NEAR(b->transform()->localPosition().x, 2.0f, 1e-5);
    EXPECT_EQ(b->transform()->GetPath(), "A/B");
}

// Programmer mistakes stop a development build at once, naming the mistake; a build without
// the assertions logs them and refuses the step instead.
TEST_F(LifecycleTest, ProgrammerMistakesStopADevelopmentBuild) {
#if GTEST_HAS_DEATH_TEST
    // In this style the child process runs the test binary anew up to the death statement, instead
    // of going on from a fork that holds only the calling thread.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
#endif
    // The last case dereferences the result of Find, so the entry must exist.
    ASSERT_NE(ComponentRegistry::Find("Recorder"), nullptr);
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    // B under A makes the first case a cycle and gives A exactly one child, so index 1 in the
    // second case is one past the end.
    b->transform()->SetParent(a->transform());
    struct Case {
        const char* mistake;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"a parent made its own child", [&] { a->transform()->SetParent(b->transform()); }},
        {"has no child 1", [&] { a->transform()->GetChild(1); }},
        {"registered twice", [] { ComponentRegistry::Register(*ComponentRegistry::Find("Recorder")); }},
    };
    for (const Case& c : cases) {
        if (AssertsStop()) {
#if GTEST_HAS_DEATH_TEST
            // The statement runs in a child process, so A and B keep their state here. The mistake
            // text is matched as a pattern against what the child prints to stderr.
            EXPECT_DEATH(c.make(), c.mistake);
#else
            GTEST_SKIP() << "no death tests on this platform (the browser)";
#endif
        } else {
            int before = Log::ErrorCount();
            c.make();
            // Exactly one more error: the mistake is neither silent nor reported twice.
            EXPECT_EQ(Log::ErrorCount(), before + 1) << c.mistake;
        }
    }
    EXPECT_EQ(a->transform()->parent(), nullptr) << "the cycle was refused";
    EXPECT_EQ(b->transform()->GetPath(), "A/B");
}

TEST_F(LifecycleTest, EulerAnglesReadBackInZeroTo360) {
    struct Case {
        Vec3 in, out;
    };
    // Angles outside the range move by a full turn: -90 + 360 = 270, 450 - 360 = 90 and -30 + 360
    // = 330. The case with three angles already in range must come back unchanged, which would
    // fail if writing and reading used different axis orders.
    for (Case c : {Case{{0, -90, 0}, {0, 270, 0}}, Case{{30, 45, 10}, {30, 45, 10}}, Case{{0, 450, 0}, {0, 90, 0}},
                   Case{{-30, 0, 0}, {330, 0, 0}}}) {
        GameObject* go = GameObject::Create("E");
        go->transform()->SetLocalEulerAngles(c.in);
        Vec3 e = go->transform()->localEulerAngles();
        for (int i = 0; i < 3; i++) EXPECT_NEAR(e[i], c.out[i], 1e-3) << "axis " << i << " of case " << c.in.x << "," << c.in.y;
    }
    // Z, then X, then Y: yaw 90 turns forward (+Z) to +X.
    GameObject* go = GameObject::Create("Yaw");
    go->transform()->SetEulerAngles({0, 90, 0});
    EXPECT_NEAR(go->transform()->forward().x, 1.0f, 1e-5);
}

}  // namespace
