// Picked-up props, objects that report to the level, sliders, swings and dials, tapped through
// the level camera.
#include <cmath>

#include "engine/math/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/interactive/MoveObj.h"
#include "game/interactive/RotateCommon.h"
#include "game/interactive/RotateObj.h"
#include "game/ui/UIManager.h"
#include "tests/puzzles/puzzle_env.h"

using namespace simpletest;
using namespace game;

namespace {

// Loads the objects scene before each test, so no test sees props taken or dials turned by
// another.
class SimpleObjectsTest : public SimpleTest {
protected:
    void SetUp() override {
        SimpleTest::SetUp();
        Load("simple_objects");
    }
    bool PropPanelOpen() const { return UIManager::Instance()->Check(UIType::PropMessagePanel); }
};

// Tap runs one frame after the touch, and the item must be gone by the end of it.
TEST_F(SimpleObjectsTest, GetItemLeavesOnTheTap) {
    ASSERT_TRUE(Tap("item"));
    EXPECT_EQ(Obj("item"), nullptr);
}

TEST_F(SimpleObjectsTest, PropsGoToTheLevelAndLeaveOnlyWhenTheyCanBeTaken) {
    struct Case {
        const char* path;
        int propId;
        bool leaves;
        size_t inventory;  // slots afterwards
        int memorials;
    };
    // In order: each case starts from the state the one before left.
    for (Case c : {Case{"prop_in", 2, true, 1, 0}, Case{"prop_look", 7, false, 1, 0},
                   Case{"prop_memorial", 101, true, 1, 1}}) {
        level->gotProps.clear();
        ASSERT_TRUE(Tap(c.path)) << c.path;
        EXPECT_EQ(level->gotProps, std::vector<int>{c.propId}) << c.path;
        EXPECT_EQ(Obj(c.path) == nullptr, c.leaves) << c.path;
        EXPECT_EQ(InventoryCount(), c.inventory) << c.path;
        EXPECT_EQ(level->curMemorialNum, c.memorials) << c.path;
        EXPECT_TRUE(PropPanelOpen()) << c.path;
        // Closed after each case, so that PropPanelOpen speaks for the panel of the case just
        // tapped.
        ClosePropPanel();
    }
}

// The tap lands, but no prop is recorded, no panel opens and the object stays in the room; only
// the error with its full path tells what happened.
TEST_F(SimpleObjectsTest, APropMissingFromTheTableIsAContentErrorAndStays) {
    ASSERT_TRUE(Tap("prop_bad"));
    EXPECT_TRUE(level->gotProps.empty());
    EXPECT_NE(Obj("prop_bad"), nullptr);
    EXPECT_FALSE(PropPanelOpen());
    EXPECT_GE(ErrorsContaining("Level/levelObjs/Room/prop_bad"), 1);
}

TEST_F(SimpleObjectsTest, ReportingObjectsTellTheLevelTheirName) {
    ASSERT_TRUE(Tap("caller"));
    ASSERT_TRUE(Tap("card"));
    EXPECT_EQ(level->told, (std::vector<std::string>{"caller", "card"}));
    // With the level check on, a refusal stops the object before it reports again.
    level->told.clear();
    // The gated object asks the level by telling it its name, then reports the same name when
    // allowed. A refusal therefore leaves one entry in told and an accepted tap leaves two.
    level->refuse = {"caller_gated"};
    ASSERT_TRUE(Tap("caller_gated"));
    EXPECT_EQ(level->told, std::vector<std::string>{"caller_gated"});
    level->refuse.clear();
    level->told.clear();
    ASSERT_TRUE(Tap("caller_gated"));
    EXPECT_EQ(level->told, (std::vector<std::string>{"caller_gated", "caller_gated"}));
}

TEST_F(SimpleObjectsTest, MoveObjSlidesBothWaysAndReversesMidway) {
    auto* slider = Comp<MoveObj>("slider");
    ASSERT_NE(slider, nullptr);
    const eng::Vec3 start = slider->oringinPos;
    ASSERT_TRUE(Tap("slider"));
    EXPECT_EQ(slider->curMoveStatus, MoveStatus::Target);
    h->Seconds(1.1f);
    EXPECT_NEAR(glm::length(slider->transform->localPosition() - slider->targetPos), 0, 1e-4);
    // Back, and half-way there reversed: it heads for the target again from where it is.
    slider->Interactive();
    EXPECT_EQ(slider->curMoveStatus, MoveStatus::Oringin);
    // 0.4 seconds into the way back the slider must be clear of both ends by 0.05, otherwise the
    // reversal below would not start midway.
    h->Seconds(0.4f);
    float midZ = slider->transform->localPosition().z;
    EXPECT_LT(midZ, slider->targetPos.z - 0.05f);
    EXPECT_GT(midZ, start.z + 0.05f);
    slider->Interactive();
    EXPECT_EQ(slider->curMoveStatus, MoveStatus::Target);
    h->Frame();
    EXPECT_GT(slider->transform->localPosition().z, midZ - 1e-4f) << "starts from where it was";
    // About half a second after the reversal the slider may not have arrived, although it had only
    // part of the way to go. The 0.6 seconds that follow are enough to finish.
    h->Seconds(0.5f);
    EXPECT_GT(glm::length(slider->transform->localPosition() - slider->targetPos), 0.01f)
        << "still moving: the reverse takes the full duration";
    h->Seconds(0.6f);
    EXPECT_NEAR(glm::length(slider->transform->localPosition() - slider->targetPos), 0, 1e-4);
}

TEST_F(SimpleObjectsTest, RotateObjSwingsBackUnlessOnce) {
    struct Case {
        const char* path;
        float yawAfterTwoTaps;
        RotateStatus statusAfterTwoTaps;
    };
    // Both objects turn to 90 on the first tap. The second tap brings swing back to 0 with its
    // original status, while swingOnce stays at 90 and keeps its target status.
    for (Case c : {Case{"swing", 0, RotateStatus::Oringin}, Case{"swingOnce", 90, RotateStatus::Target}}) {
        auto* swing = Comp<RotateObj>(c.path);
        ASSERT_NE(swing, nullptr) << c.path;
        ASSERT_TRUE(Tap(c.path));
        EXPECT_TRUE(swing->IsMoving()) << c.path;
        h->Seconds(1.1f);
        EXPECT_FALSE(swing->IsMoving()) << c.path;
        EXPECT_NEAR(swing->transform->localEulerAngles().y, 90, 0.1) << c.path;
        ASSERT_TRUE(Tap(c.path));
        h->Seconds(1.1f);
        // Adding 360 and taking the remainder lets a yaw reported as 360 compare equal to 0.
        EXPECT_NEAR(std::fmod(swing->transform->localEulerAngles().y + 360, 360.0f), c.yawAfterTwoTaps, 0.1) << c.path;
        EXPECT_EQ(swing->curRotateStatus, c.statusAfterTwoTaps) << c.path;
    }
}

TEST_F(SimpleObjectsTest, ASwingThatOpensOnceStillSoundsOnEveryTap) {
    auto* swing = Comp<RotateObj>("swingOnce");
    ASSERT_TRUE(Tap("swingOnce"));
    h->Seconds(1.1f);
    eng::Quat open = swing->transform->localRotation();
    // Waits until the sound of the first tap has ended, so that the single source counted below
    // belongs to the second tap.
    ASSERT_TRUE(h->RunUntil([&] { return PlayingSounds("openGate") == 0; }, 5));
    ASSERT_TRUE(Tap("swingOnce"));
    EXPECT_EQ(PlayingSounds("openGate"), 1);
    h->Seconds(1.1f);
    // The dot product of two equal unit rotations is 1, so this proves that the second tap left
    // the object where it was.
    EXPECT_NEAR(glm::dot(open, swing->transform->localRotation()), 1, 1e-6) << "nothing moves";
}

TEST_F(SimpleObjectsTest, DialsStepAndWrapTheirIndex) {
    struct Case {
        const char* path;
        int total;
        std::vector<int> indices;  // after each tap
    };
    // The index goes back to 0 when it reaches the total. With 4 positions five taps give 1, 2, 3,
    // 0, 1, and with 3 positions four taps give 1, 2, 0, 1. Every tap also sends one _Rotate
    // report, including the one that wraps.
    for (const Case& c : {Case{"dial90", 4, {1, 2, 3, 0, 1}}, Case{"dial100", 3, {1, 2, 0, 1}},
                          Case{"dialZ", 4, {1, 2}}}) {
        auto* dial = Comp<RotateCommon>(c.path);
        ASSERT_NE(dial, nullptr) << c.path;
        EXPECT_EQ(dial->totalIndex, c.total) << c.path;
        level->told.clear();
        for (int expected : c.indices) {
            ASSERT_TRUE(Tap(c.path));
            EXPECT_EQ(dial->curIndex, expected) << c.path;
        }
        EXPECT_EQ(level->TimesTold(std::string(c.path) + "_Rotate"), static_cast<int>(c.indices.size())) << c.path;
    }
    // Each tap turns at once about the dial's own axis.
    EXPECT_NEAR(Obj("dial90")->transform()->localEulerAngles().y, 90, 0.1);  // 5 x 90
    // Two taps have turned this dial, so each adds 90 degrees about Z.
    EXPECT_NEAR(Obj("dialZ")->transform()->localEulerAngles().z, 180, 0.1);
    // A turn about X moves the up vector within the YZ plane, so its x part stays 0 whatever the
    // angle is.
    eng::Vec3 up = Obj("dial100")->transform()->up();
    EXPECT_NEAR(up.x, 0, 1e-4) << "the X dial turns about X only";
}

// The errors are already logged before the first tap. The taps land all the same, but the index
// stays at 0, the level is told nothing and the rotation does not change.
TEST_F(SimpleObjectsTest, DialsWithAnUnusableAngleAreRefused) {
    for (const char* path : {"dial0", "dial400"}) {
        EXPECT_GE(ErrorsContaining(std::string("Room/") + path), 1) << path;
        eng::Quat before = Obj(path)->transform()->localRotation();
        level->told.clear();
        ASSERT_TRUE(Tap(path));
        EXPECT_EQ(Comp<RotateCommon>(path)->curIndex, 0) << path;
        EXPECT_TRUE(level->told.empty()) << path;
        EXPECT_NEAR(glm::dot(before, Obj(path)->transform()->localRotation()), 1, 1e-6) << path;
    }
}

}  // namespace
