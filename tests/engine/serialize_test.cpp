// Scene and prefab files: every field kind, references, prefab overrides, bad input.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/physics/Physics.h"
#include "engine/harness/Harness.h"
#include "engine/serialize/SceneManager.h"
#include "engine/serialize/FieldIO.h"
#include "engine/serialize/Prefab.h"
#include "tests/engine/TestSupport.h"

using namespace eng;

namespace serialtest {

// The values are 0, 1 and 2. AllKinds has two fields of this type, and the scene test expects
// Angry in one and Sleepy in the other, so neither can pass on the default Calm.
enum class Mood { Calm, Angry, Sleepy };
ENG_ENUM_NAMES(Mood, {"Calm", Mood::Calm}, {"Angry", Mood::Angry}, {"Sleepy", Mood::Sleepy})

struct Slot {
    int id = 0;
    std::string label;
    Ref<GameObject> where;
};
// The members are listed by hand, so a new one must be added here as well.
ENG_RECORD(Slot, ENG_RFIELD(Slot, id), ENG_RFIELD(Slot, label), ENG_RFIELD(Slot, where))

class Target : public Component {
public:
    // The door prefab gives 1 and its instance in the scene overrides that with 42.
    int hits = 0;
};

// Holds the field kinds that a scene file can fill. A new kind needs a member here, an ENG_FIELD
// entry in the registration below, a value in the "fields" scene and an expectation in the test.
// The flag, the numbers and the moods start at values the test doesn't expect, so a field that was
// skipped shows up.
class AllKinds : public Component {
public:
    bool flag = false;
    int count = 0;
    int64_t big = 0;
    float speed = 0;
    double precise = 0;
    std::string title;
    Vec2 v2{0};
    Vec3 v3{0};
    Vec4 v4{0};
    Quat rot{1, 0, 0, 0};
    Color tint;
    Color hexTint;
    Mood moodByName = Mood::Calm;
    Mood moodByValue = Mood::Calm;
    std::vector<int> numbers;
    std::vector<std::string> names;
    std::vector<Vec3> points;
    Slot slot;
    std::vector<Slot> slots;
    Ref<GameObject> child;
    Ref<GameObject> fromRoot;
    Ref<Transform> parentTransform;
    Ref<Target> targetComponent;
    std::vector<Ref<GameObject>> many;
    std::shared_ptr<TextAsset> text;
};

}  // namespace serialtest

using serialtest::AllKinds;
using serialtest::Target;
// The using declarations above let the macros take the bare class names although the classes live
// in a namespace.
ENG_REGISTER_COMPONENT(Target, ENG_NO_BASE, ENG_FIELD(Target, hits));
ENG_REGISTER_COMPONENT(AllKinds, ENG_NO_BASE, ENG_FIELD(AllKinds, flag), ENG_FIELD(AllKinds, count),
                       ENG_FIELD(AllKinds, big), ENG_FIELD(AllKinds, speed), ENG_FIELD(AllKinds, precise),
                       ENG_FIELD(AllKinds, title), ENG_FIELD(AllKinds, v2), ENG_FIELD(AllKinds, v3),
                       ENG_FIELD(AllKinds, v4), ENG_FIELD(AllKinds, rot), ENG_FIELD(AllKinds, tint),
                       ENG_FIELD(AllKinds, hexTint), ENG_FIELD(AllKinds, moodByName),
                       ENG_FIELD(AllKinds, moodByValue), ENG_FIELD(AllKinds, numbers), ENG_FIELD(AllKinds, names),
                       ENG_FIELD(AllKinds, points), ENG_FIELD(AllKinds, slot), ENG_FIELD(AllKinds, slots),
                       ENG_FIELD(AllKinds, child), ENG_FIELD(AllKinds, fromRoot),
                       ENG_FIELD(AllKinds, parentTransform), ENG_FIELD(AllKinds, targetComponent),
                       ENG_FIELD(AllKinds, many), ENG_FIELD(AllKinds, text));

namespace {

// Collects error messages for as long as it lives. The sink is a plain function pointer, so the
// lambda captures nothing and gets the object through its void pointer; the object must therefore
// stay at its address. Only one may be alive at a time, because the destructor sets the sink to
// null and doesn't bring back an earlier one.
struct LogCapture {
    std::vector<std::string> errors;
    LogCapture() {
        Log::SetSink(
            [](LogLevel level, const std::string& text, void* self) {
                if (level == LogLevel::Error) static_cast<LogCapture*>(self)->errors.push_back(text);
            },
            this);
    }
    ~LogCapture() { Log::SetSink(nullptr, nullptr); }
    bool Has(const std::string& part) const {
        return std::any_of(errors.begin(), errors.end(), [&](auto& e) { return e.find(part) != std::string::npos; });
    }
};

class SerializeTest : public ::testing::Test {
protected:
    void SetUp() override { enginetest::UseFixtureRoots(); }
    Harness h;
};

TEST_F(SerializeTest, EveryFieldKindReadsFromTheSceneFile) {
    // Set up before the load, since the errors checked at the end are logged during it.
    LogCapture log;
    ASSERT_TRUE(SceneManager::LoadScene("fields"));
    GameObject* holder = GameObject::Find("Holder");
    ASSERT_NE(holder, nullptr);
    auto* c = holder->GetComponent<AllKinds>();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->flag);
    EXPECT_EQ(c->count, 7);
    // 5000000000 is above 2^32 = 4294967296, so a read through a 32-bit integer would show.
    EXPECT_EQ(c->big, 5000000000LL);
    EXPECT_FLOAT_EQ(c->speed, 1.5f);
    EXPECT_DOUBLE_EQ(c->precise, 0.125);
    EXPECT_EQ(c->title, "开始游戏");
    EXPECT_EQ(c->v2, Vec2(1, 2));
    EXPECT_EQ(c->v3, Vec3(1, 2, 3));
    EXPECT_EQ(c->v4, Vec4(1, 2, 3, 4));
    // The rotation is compared as an angle with a tolerance, since the conversion to Euler angles
    // rounds.
    EXPECT_NEAR(math::ToEuler(c->rot).y, 90, 1e-3);
    EXPECT_EQ(c->tint, Color(1, 0.5f, 0, 1));
    EXPECT_NEAR(c->hexTint.r, 1, 1e-6);
    // The alpha byte 128 becomes 128 / 255, about 0.502 and not exactly one half.
    EXPECT_NEAR(c->hexTint.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(c->moodByName, serialtest::Mood::Angry);
    EXPECT_EQ(c->moodByValue, serialtest::Mood::Sleepy);
    EXPECT_EQ(c->numbers, (std::vector<int>{3, 1, 4}));
    EXPECT_EQ(c->names, (std::vector<std::string>{"a", "b"}));
    ASSERT_EQ(c->points.size(), 2u);
    EXPECT_EQ(c->points[1], Vec3(4, 5, 6));
    EXPECT_EQ(c->slot.id, 9);
    EXPECT_EQ(c->slot.label, "nine");
    // The reference sits inside a record, so it has to be resolved there as well as in direct
    // fields.
    ASSERT_TRUE(c->slot.where);
    EXPECT_EQ(c->slot.where->name, "Kid");
    ASSERT_EQ(c->slots.size(), 2u);
    EXPECT_EQ(c->slots[1].where->name, "Other");
    ASSERT_TRUE(c->child);
    EXPECT_EQ(c->child->name, "Kid");
    ASSERT_TRUE(c->fromRoot);
    EXPECT_EQ(c->fromRoot->name, "Other");
    ASSERT_TRUE(c->parentTransform);
    EXPECT_EQ(c->parentTransform->gameObject->name, "Top");
    ASSERT_TRUE(c->targetComponent);
    ASSERT_EQ(c->many.size(), 2u);
    EXPECT_EQ(c->many[0]->name, "Kid");
    ASSERT_TRUE(c->text);
    EXPECT_NE(c->text->text.find("hello"), std::string::npos);
    // Unknown keys are reported with the file and skipped; the rest still loads.
    EXPECT_TRUE(log.Has("fields.scene")) << (log.errors.empty() ? "" : log.errors[0]);
    EXPECT_TRUE(log.Has("noSuchField"));
    EXPECT_TRUE(log.Has("unknown component type 'NoSuchComponent'"));
}

TEST_F(SerializeTest, PrefabInstancesTakeOverridesAndAddedChildren) {
    ASSERT_TRUE(SceneManager::LoadScene("fields"));
    GameObject* door = GameObject::Find("FrontDoor");
    ASSERT_NE(door, nullptr) << "the instance's name overrides the prefab's";
    EXPECT_EQ(door->transform()->localPosition(), Vec3(3, 0, 0));
    auto* t = door->GetComponent<Target>();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->hits, 42) << "override merges into the prefab's component";
    // Transform::Find also answers inactive children, which is needed here because the override
    // switches Leaf off.
    Transform* leaf = door->transform()->Find("Leaf");
    ASSERT_NE(leaf, nullptr);
    EXPECT_FALSE(leaf->gameObject->IsActiveSelf()) << "path override";
    EXPECT_NE(door->transform()->Find("Knob/Extra"), nullptr) << "nested prefab inside prefab, child added";
    Transform* spare = door->transform()->Find("Knob/SpareKnob");
    ASSERT_NE(spare, nullptr) << "a prefab instance added by a path override is expanded too";
    EXPECT_NE(spare->GetComponent<SphereCollider>(), nullptr);
    EXPECT_NE(door->transform()->Find("Sticker"), nullptr) << "children added by the instance";
    // The untouched prefab still has its own values.
    GameObject* plain = Instantiate(Resources::Load<Prefab>("Prefabs/door"));
    ASSERT_NE(plain, nullptr);
    // This copy is made after the door with 42 hits, so a 1 shows that the override changed the
    // instance and not the loaded prefab.
    EXPECT_EQ(plain->GetComponent<Target>()->hits, 1);
}

TEST_F(SerializeTest, MalformedSceneFailsWithFileLineAndReasonAndTheEngineRunsOn) {
    LogCapture log;
    // A good scene comes first, so there is something that the failed load must leave in place.
    ASSERT_TRUE(SceneManager::LoadScene("second"));
    EXPECT_FALSE(SceneManager::LoadScene("broken"));
    EXPECT_TRUE(log.Has("broken.scene:3:")) << (log.errors.empty() ? "" : log.errors[0]);
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "second");
    // The objects of the earlier scene are still there, so a refused file must not have cleared
    // them.
    EXPECT_NE(GameObject::Find("Other"), nullptr);
    h.Frames(2);
}

// Values of the wrong type anywhere in an object's description are content errors; the object is
// still built with what can be read, and nothing throws.
TEST_F(SerializeTest, ValuesOfTheWrongTypeAreReportedAndTheRestIsBuilt) {
    // Each text is valid JSON, so the parser accepts it and the errors can come only from the
    // types of the values: numbers as names, strings inside vectors and rotations, and components
    // or children that aren't objects.
    const char* cases[] = {
        R"({"name": 5, "children": [{"name": "kept"}]})",
        R"({"name": "x", "components": [5, "Light", {"type": 7}]})",
        R"({"name": "x", "rotation": [0, "x", 0, 1]})",
        R"({"name": "x", "rotation": [0, 0, 0, "w"], "position": [1, "2", 3]})",
        R"({"name": "x", "components": [{"type": "Light", "intensity": "bright", "range": [1]}]})",
        R"({"name": "x", "children": [5, {"name": 3}]})",
    };
    for (const char* text : cases) {
        // A fresh capture for each case, so that an error from one can't cover for silence in the
        // next.
        LogCapture log;
        nlohmann::json j = nlohmann::json::parse(text);
        GameObject* obj = InstantiateJson(j, nullptr, "typed.prefab");
        ASSERT_NE(obj, nullptr) << text;
        EXPECT_FALSE(log.errors.empty()) << text << ": no content error";
        // No frame runs in this test, so the object is removed at once instead of through the
        // deferred Destroy.
        DestroyImmediate(obj);
    }
}

TEST_F(SerializeTest, MissingResourceAnswersNullAndLogsItsPathOnce) {
    LogCapture log;
    EXPECT_EQ(Resources::Load<TextAsset>("Nowhere/nothing"), nullptr);
    // The same path is asked for twice on purpose: both calls answer null, but only one error may
    // name it.
    EXPECT_EQ(Resources::Load<TextAsset>("Nowhere/nothing"), nullptr);
    EXPECT_EQ(std::count_if(log.errors.begin(), log.errors.end(),
                            [](auto& e) { return e.find("Nowhere/nothing") != std::string::npos; }),
              1);
    EXPECT_EQ(Resources::Load<TextAsset>("../../etc/passwd"), nullptr) << "paths never leave the roots";
}

TEST_F(SerializeTest, HeldActivationWaitsUntilAllowed) {
    ASSERT_TRUE(SceneManager::LoadScene("second"));
    auto op = SceneManager::LoadSceneAsync("lifecycle");
    // Cleared before any frame runs, so the load can't activate the scene ahead of the checks.
    op->allowSceneActivation = false;
    // 0.9 is the progress at which a held load is waited for; the rest belongs to the activation.
    ASSERT_TRUE(h.RunUntil([&] { return op->progress() >= 0.9f; }, 5));
    // Five more frames show that the scene is really held back and not just late by a frame.
    h.Frames(5);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "second");
    op->allowSceneActivation = true;
    // One frame must be enough, since the loading is already done and only the activation is left.
    h.Frame();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "lifecycle");
    EXPECT_NE(GameObject::Find("A"), nullptr);
}

TEST_F(SerializeTest, ScenesParseAndInstantiateWithTheirResourcesPreloaded) {
    // The worker loads the text asset named by a field; the main thread then finds it cached.
    auto op = SceneManager::LoadSceneAsync("fields");
    // allowSceneActivation is left alone here, so the operation must finish without further help.
    ASSERT_TRUE(h.RunUntil([&] { return op->isDone(); }, 5));
    EXPECT_NE(GameObject::Find("Holder"), nullptr);
}

}  // namespace
