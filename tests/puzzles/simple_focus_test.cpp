// Focusable containers: the first tap flies the camera in, later taps reach the children.
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/interactive/FocusMoreParentObj.h"
#include "game/interactive/FocusParentObj.h"
#include "game/level/CameraControl.h"
#include "tests/puzzles/puzzle_env.h"

using namespace simpletest;
using namespace game;

namespace {

// Keeps the scene's camera control at hand, so a test can compare the camera position with a focus
// point and read the move stack to see whether a container took the focus.
class SimpleFocusTest : public SimpleTest {
protected:
    void SetUp() override {
        // The base SetUp comes first because Load needs the harness and the managers it creates.
        SimpleTest::SetUp();
        Load("simple_focus");
        cam = level->GetCameraControl();
        ASSERT_NE(cam, nullptr);
    }
    eng::Vec3 CameraPos() const { return cam->_camera->transform->position(); }
    eng::Vec3 WorldOf(const std::string& path) const { return Obj(path)->transform()->position(); }
    // Leaves the current focus, then gives the camera 0.6 seconds to fly back.
    void StepBack() {
        cam->PopMoveStack();
        h->Seconds(0.6f);
    }
    CameraControl* cam = nullptr;
};

TEST_F(SimpleFocusTest, FirstTapFocusesTheContainerThenItsChildrenAct) {
    auto* box = Comp<FocusParentObj>("box");
    ASSERT_TRUE(Tap("box/knob"));
    EXPECT_TRUE(box->isInteractive);
    EXPECT_EQ(level->told, std::vector<std::string>{"box"}) << "the knob does not act on the focusing tap";
    ASSERT_EQ(cam->curMoveStack.size(), 1u);
    h->Seconds(0.6f);
    EXPECT_NEAR(glm::length(CameraPos() - WorldOf("box/cameraFocus")), 0, 1e-3);
    level->told.clear();
    ASSERT_TRUE(Tap("box/knob"));
    // The container is told about on both taps, and the child's name follows only once the
    // container is focused.
    EXPECT_EQ(level->told, (std::vector<std::string>{"box", "knob"}));
    EXPECT_EQ(cam->curMoveStack.size(), 1u) << "no second focus on the same container";
    StepBack();
    EXPECT_FALSE(box->isInteractive);
}

TEST_F(SimpleFocusTest, RefusedFocusesUseUpTheTapAndStayUnfocused) {
    // The level says no.
    level->refuse = {"refused"};
    ASSERT_TRUE(Tap("refused"));
    EXPECT_FALSE(Comp<FocusParentObj>("refused")->isInteractive);
    EXPECT_TRUE(cam->curMoveStack.empty());
    // The camera is turning.
    cam->isRotateCamera = true;
    // Calling DoInteractive directly shows its return value: true means the tap is used up,
    // although isInteractive stays false.
    EXPECT_TRUE(Comp<FocusParentObj>("box")->DoInteractive());
    EXPECT_FALSE(Comp<FocusParentObj>("box")->isInteractive);
    cam->isRotateCamera = false;
    // Another container that is not its parent is on top of the stack.
    ASSERT_TRUE(Tap("box"));
    h->Seconds(0.6f);
    // The box is still focused here, so the stack keeps its single entry and multi is turned down.
    EXPECT_TRUE(Comp<FocusMoreParentObj>("multi")->DoInteractive());
    EXPECT_FALSE(Comp<FocusMoreParentObj>("multi")->isInteractive);
    EXPECT_EQ(cam->curMoveStack.size(), 1u);
}

// The tap itself lands, but nothing is pushed on the move stack and the error names the object's
// path.
TEST_F(SimpleFocusTest, AContainerWithoutAFocusPointIsAContentError) {
    ASSERT_TRUE(Tap("noFocusChild"));
    EXPECT_FALSE(Comp<FocusParentObj>("noFocusChild")->isInteractive);
    EXPECT_TRUE(cam->curMoveStack.empty());
    EXPECT_GE(ErrorsContaining("Room/noFocusChild"), 1);
}

// Three active points are collected. The back point is passed over and the side point, at exactly
// 90 degrees, is taken, so the limit is inclusive. The camera must then really arrive there.
TEST_F(SimpleFocusTest, FocusMoreTakesTheFirstActivePointFacingTheCamera) {
    auto* multi = Comp<FocusMoreParentObj>("multi");
    ASSERT_EQ(multi->focusePoses.size(), 3u) << "inactive points are left out";
    ASSERT_TRUE(Tap("multi"));
    ASSERT_TRUE(multi->isInteractive);
    EXPECT_EQ(multi->cameraFocusPos.Get(), Obj("multi/cameraFocuses/side")->transform())
        << "the back point faces away; the side point at exactly 90 degrees counts";
    EXPECT_EQ(level->told, std::vector<std::string>{"multi"});
    h->Seconds(0.6f);
    EXPECT_NEAR(glm::length(CameraPos() - WorldOf("multi/cameraFocuses/side")), 0, 1e-3);
    // Focused: answers false at once without asking the level.
    level->told.clear();
    EXPECT_FALSE(multi->InteractiveLogic());
    EXPECT_TRUE(level->told.empty());
}

// The level hears the name with the suffix _nofocus instead of the plain name, so a script can
// tell a failed focus from a real one.
TEST_F(SimpleFocusTest, FocusMoreWithEveryPointTurnedAwayReportsNoFocus) {
    ASSERT_TRUE(Tap("away"));
    EXPECT_FALSE(Comp<FocusMoreParentObj>("away")->isInteractive);
    EXPECT_EQ(level->told, std::vector<std::string>{"away_nofocus"});
    EXPECT_TRUE(cam->curMoveStack.empty());
}

// Needs no scene, as IsFacing works on two headings alone. For 350 and 10 the plain difference is
// 340 but the shorter arc is 20, so they face each other. For 100 and 350 the difference 250
// becomes 110, which is too far. 260 and 170 are exactly 90 apart and count, while 90.5 and 0 do
// not. The heading -90 gives the same answer as 270.
TEST(SimpleFocusFacing, HeadingsWithinNinetyDegreesAlongTheShorterArc) {
    struct Case {
        float focus, camera;
        bool facing;
    };
    for (Case c : {Case{0, 0, true}, Case{90, 0, true}, Case{270, 0, true}, Case{90.5f, 0, false},
                   Case{180, 0, false}, Case{200, 0, false}, Case{170, 190, true}, Case{350, 10, true},
                   Case{260, 170, true}, Case{100, 350, false}, Case{-90, 0, true}}) {
        EXPECT_EQ(FocusMoreParentObj::IsFacing(c.focus, c.camera), c.facing) << c.focus << " vs " << c.camera;
    }
}

}  // namespace
