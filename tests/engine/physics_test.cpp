// Ray casts, falling bodies, camera conversions and taps through the camera.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/harness/Harness.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/serialize/SceneManager.h"
#include "engine/serialize/FieldIO.h"
#include "tests/engine/TestSupport.h"

using namespace eng;

namespace physicstest {
// Receives taps the way the game's picking does: a touch that begins and ends on it.
class TapTarget : public Component {
public:
    // Raised by Picker on a completed tap and read by the tests.
    int taps = 0;
    static void Pick();
};
class Picker : public Component {
protected:
    // A tap needs two frames that agree: the object under the finger is remembered when the touch
    // begins and compared when it ends. Frames with no touch, or with more than one, are ignored.
    void Update() override {
        if (Input::touchCount() != 1) return;
        Touch t = Input::GetTouch(0);
        Camera* cam = Camera::main();
        if (!cam) return;
        RaycastHit hit;
        bool hitSomething = Physics::Raycast(cam->ScreenPointToRay(t.position), hit);
        // A touch that begins on nothing clears the memory, so an object pressed earlier can't be
        // credited with this touch.
        if (t.phase == TouchPhase::Began) pressed = hitSomething ? hit.collider->gameObject : nullptr;
        if (t.phase == TouchPhase::Ended && hitSomething && pressed == hit.collider->gameObject)
            if (auto* target = hit.collider->GetComponent<TapTarget>()) target->taps++;
    }
    // Has to outlive one Update, since a touch begins and ends in different frames.
    Ref<GameObject> pressed;
};
}  // namespace physicstest

using physicstest::Picker;
using physicstest::TapTarget;
// Registration lets scene files create these components by type name, which the tap test relies on
// when it loads its room.
ENG_REGISTER_COMPONENT(TapTarget, ENG_NO_BASE, ENG_FIELD(TapTarget, taps));
ENG_REGISTER_COMPONENT(Picker, ENG_NO_BASE);

namespace {

// The position is the centre of the box and the size its full edge lengths, so a box of size 1 at
// z = 5 has its near face at 4.5.
GameObject* Box(const char* name, Vec3 pos, Vec3 size, int layer = 0) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(pos);
    go->AddComponent<BoxCollider>()->size = size;
    go->layer = layer;
    return go;
}

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override { enginetest::UseFixtureRoots(); }
    Harness h;
};

TEST_F(PhysicsTest, RaycastAnswersTheNearestHitAndSkipsInactiveAndMaskedColliders) {
    GameObject* nearBox = Box("near", {0, 0, 5}, Vec3(1));
    Box("far", {0, 0, 10}, Vec3(1));
    GameObject* ball = GameObject::Create("ball");
    ball->transform()->SetPosition({0, 0, 2});
    ball->AddComponent<SphereCollider>()->radius = 0.5f;
    // Starts at the origin and looks along +z, where all three shapes stand in a row. No frame
    // runs between the changes and the casts below, so a cast has to see the current state of the
    // objects.
    Ray ray{{0, 0, 0}, {0, 0, 1}};
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.collider->gameObject->name, "ball");
    // The ball's centre is at 2 and its radius is 0.5, so the ray meets it at 1.5.
    EXPECT_NEAR(hit.distance, 1.5f, 1e-4);
    ball->SetActive(false);
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.collider->gameObject->name, "near");
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-4);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4);
    nearBox->layer = 5;
    // The mask has every bit set except bit 5, so the near box, now on layer 5, is passed over.
    ASSERT_TRUE(Physics::Raycast(ray, hit, 100, ~(1 << 5)));
    EXPECT_EQ(hit.collider->gameObject->name, "far");
    // With the near box masked, the next face is at 10 - 0.5 = 9.5, beyond the limit of 8.
    EXPECT_FALSE(Physics::Raycast(ray, hit, 8, ~(1 << 5))) << "max distance";
    EXPECT_FALSE(Physics::Raycast(Ray{{0, 0, 0}, {0, 1, 0}}, hit));
}

TEST_F(PhysicsTest, RaycastHitsRotatedAndScaledBoxes) {
    GameObject* b = Box("turned", {0, 0, 5}, {4, 0.2f, 0.2f});
    // After the turn the box reaches 2 m up and down but only 0.1 m to either side, so the ray 1.5
    // m up hits and the one 1.5 m to the right misses.
    b->transform()->SetEulerAngles({0, 0, 90});  // now tall, thin
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast(Ray{{0, 1.5f, 0}, {0, 0, 1}}, hit));
    EXPECT_FALSE(Physics::Raycast(Ray{{1.5f, 0, 0}, {0, 0, 1}}, hit));
    // Scale works along the box's own axes. Its y axis now points sideways, so the 0.2 edge
    // becomes 2 and reaches 1 m to either side, which covers x = 0.9.
    b->transform()->SetLocalScale(Vec3(1, 10, 1));
    EXPECT_TRUE(Physics::Raycast(Ray{{0.9f, 0, 0}, {0, 0, 1}}, hit));
}

TEST_F(PhysicsTest, ABodyFallsLandsOnTheFloorAndStays) {
    Box("floor", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* crate = Box("crate", {0, 3, 0}, Vec3(1));
    crate->AddComponent<Rigidbody>();
    h.Seconds(0.2f);
    float mid = crate->transform()->position().y;
    EXPECT_LT(mid, 3.0f);
    h.Seconds(2);
    // The floor's top is at -0.5 + 0.5 = 0, so a crate of size 1 rests with its centre at 0.5.
    EXPECT_NEAR(crate->transform()->position().y, 0.5f, 1e-3);
    EXPECT_TRUE(crate->GetComponent<Rigidbody>()->IsSleeping());
    h.Seconds(1);
    EXPECT_NEAR(crate->transform()->position().y, 0.5f, 1e-3);
    EXPECT_NEAR(math::ToEuler(crate->transform()->rotation()).x, 0, 1e-3) << "rotation stays frozen";
}

// Level 5's ladder: a body given at run time, with its collider on a child part, drops onto a
// thin ledge at either frame rate without passing through it and keeps its tilt.
TEST(RuntimeBody, ABodyAddedAtRunTimeLandsOnTheTopOfTheColliderBelow) {
    // At 1/30 s a step, a body faster than 0.6 m/s covers more than the 0.02 m ledge in one step.
    // Testing for overlap at the end of a step alone could therefore miss the ledge.
    struct Case {
        float step;
        float ledge;  // thickness, metres
        bool childCollider;
    } cases[] = {{1.0f / 30, 0.02f, true}, {1.0f / 60, 0.02f, false}, {1.0f / 30, 1.0f, false}};
    for (const Case& c : cases) {
        Harness h(HarnessOptions{.frameStep = c.step});
        Box("ledge", {0.2f, 1.0f - c.ledge / 2, 0}, {3, c.ledge, 3});  // top at y = 1
        // Something for the ladder to hit if it slips through the ledge, at a height that can't be
        // mistaken for the right one.
        Box("far below", {0, -50, 0}, {10, 1, 10});
        GameObject* ladder = GameObject::Create("ladder_props");
        ladder->transform()->SetPosition({0, 9, 0});
        ladder->transform()->SetEulerAngles({0, 0, 10});
        GameObject* part = c.childCollider ? GameObject::Create("mesh", ladder->transform()) : ladder;
        if (c.childCollider) part->transform()->SetLocalPosition({0, 1, 0});
        part->AddComponent<BoxCollider>()->size = {0.5f, 2, 0.1f};
        Vec3 lowest, highest;
        part->GetComponent<BoxCollider>()->WorldBounds(lowest, highest);
        // Measured rather than assumed, because the tilt and the child's offset both move the
        // lowest point. With the collider on the ladder itself it is about 1 * cos 10° + 0.25 *
        // sin 10° = 1.03, so the pivot should come to rest near 2.03.
        const float pivotAboveBottom = 9 - lowest.y;
        const Quat tilt = ladder->transform()->rotation();
        h.Seconds(0.5f);  // standing still: nothing falls yet
        EXPECT_FLOAT_EQ(ladder->transform()->position().y, 9);

        // From here on the ladder falls. Its collider alone left it standing in the air for half a
        // second.
        auto* body = ladder->AddComponent<Rigidbody>();
        h.Seconds(0.3f);
        EXPECT_LT(ladder->transform()->position().y, 9) << c.step;
        EXPECT_FALSE(body->IsSleeping());
        h.Seconds(2);
        EXPECT_TRUE(body->IsSleeping()) << c.step << " " << c.ledge;
        EXPECT_NEAR(ladder->transform()->position().y, 1 + pivotAboveBottom, 1e-4) << c.step << " " << c.ledge;
        EXPECT_EQ(ladder->transform()->rotation(), tilt) << "rotation frozen";
        EXPECT_FLOAT_EQ(ladder->transform()->position().x, 0);
        h.Seconds(1);
        EXPECT_NEAR(ladder->transform()->position().y, 1 + pivotAboveBottom, 1e-4);
    }
}

TEST(RuntimeBody, ABodyWithNothingBelowStopsWithAContentError) {
    Harness h(HarnessOptions{.frameStep = 1.0f / 30});
    int errors = Log::ErrorCount();
    GameObject* lost = Box("lost", {0, 0, 0}, Vec3(1));
    auto* body = lost->AddComponent<Rigidbody>();
    h.Seconds(10);
    EXPECT_TRUE(body->IsSleeping());
    // The fall is limited to kMaxFall; the extra 20 m allows for overshoot before the body is
    // stopped.
    EXPECT_GT(lost->transform()->position().y, -Rigidbody::kMaxFall - 20);
    // Exactly one error: the problem is reported once, not in each frame after it.
    EXPECT_EQ(Log::ErrorCount() - errors, 1);
}

TEST_F(PhysicsTest, CameraConversionsRoundTrip) {
    // The size is fixed because the middle of the screen, (640, 360), is used below.
    Screen::SetSize(1280, 720);
    GameObject* camObj = GameObject::Create("cam");
    auto* cam = camObj->AddComponent<Camera>();
    camObj->transform()->SetPosition({1, 2, -3});
    camObj->transform()->SetEulerAngles({10, 20, 0});
    Vec3 world(0.5f, 1.5f, 4);
    // x and y are pixels and z is the depth in front of the camera. ScreenToWorldPoint needs that
    // depth to find the same point again; x and y alone would give only a ray.
    Vec3 s = cam->WorldToScreenPoint(world);
    EXPECT_GT(s.z, 0);
    Vec3 back = cam->ScreenToWorldPoint(s);
    EXPECT_NEAR(glm::length(back - world), 0, 1e-3);
    Ray r = cam->ScreenPointToRay(Vec2(s));
    Vec3 toWorld = glm::normalize(world - r.origin);
    // Two unit vectors with a dot product of 1 point the same way, so the ray through the pixel
    // passes through the original point.
    EXPECT_NEAR(glm::dot(toWorld, r.direction), 1.0f, 1e-5);
    // The centre of the screen looks straight ahead; a wider field of view brings points toward it.
    Ray mid = cam->ScreenPointToRay({640, 360});
    EXPECT_NEAR(glm::dot(mid.direction, camObj->transform()->forward()), 1.0f, 1e-5);
    float before = glm::length(Vec2(s) - Vec2(640, 360));
    cam->fieldOfView = 90;
    EXPECT_LT(glm::length(Vec2(cam->WorldToScreenPoint(world)) - Vec2(640, 360)), before);
}

TEST_F(PhysicsTest, ATapThroughTheCameraReachesTheBox) {
    ASSERT_TRUE(SceneManager::LoadScene("tap_room"));
    h.Frame();
    auto* target = GameObject::Find("Room/Box")->GetComponent<TapTarget>();
    ASSERT_NE(target, nullptr);
    EXPECT_TRUE(h.TapObject("Room/Box"));
    EXPECT_EQ(target->taps, 1);
    // Pressing on the box and releasing on the wall behind is not a tap.
    Vec2 boxPoint;
    // Taken before pressing, so that the press lands on the box and the release can be placed
    // relative to it.
    ASSERT_TRUE(h.ScreenPointOf("Room/Box", boxPoint));
    h.Press(boxPoint);
    Input::FeedTouch(0, TouchPhase::Moved, boxPoint + Vec2(400, 0));
    h.Frame();
    // Picker remembered the box when the touch began, but 400 pixels further on the ray meets the
    // wall. The two objects differ, so the count stays at one.
    h.Release(boxPoint + Vec2(400, 0));
    EXPECT_EQ(target->taps, 1);
    EXPECT_FALSE(h.TapObject("Room/NoSuchThing"));
}

}  // namespace
