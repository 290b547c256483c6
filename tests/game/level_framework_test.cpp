// The level framework played headless: views and walls, the camera rig, the move stack and taps.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/asset/Resources.h"
#include "engine/input/Input.h"
#include "engine/harness/Harness.h"
#include "engine/frame/Engine.h"
#include "engine/render/Screen.h"
#include "engine/serialize/SceneManager.h"
#include "engine/serialize/FieldIO.h"
#include "engine/serialize/Prefab.h"
#include "game/core/EventDispatcher.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Application.h"
#include "game/interactive/GamePropObj.h"
#include "game/level/CameraControl.h"
#include "game/level/PlayCues.h"
#include "game/level/FSMBase.h"
#include "game/level/InteractiveBase.h"
#include "game/level/LevelBaseControl.h"
#include "game/level/LevelManager.h"
#include "game/level/RoomControl.h"
#include "game/level/WallControl.h"

using namespace eng;
using namespace game;

namespace leveltest {

// Records what the level is told; refuses names in `refuse`.
class FixtureLevelControl : public LevelBaseControl {
public:
    // Holds the names in the order they arrived, refused ones included.
    std::vector<std::string> told;
    std::vector<std::string> refuse;
    // Records before it decides, so a test can tell a tap the level took from a tap that did not
    // arrive. Returning false keeps the tap from the object; an empty refuse list lets it through.
    bool DoInteractObjLogic(const std::string& name) override {
        told.push_back(name);
        return std::find(refuse.begin(), refuse.end(), name) == refuse.end();
    }
};

// Accepts a tap each time, so its count shows exactly how many taps got past the level and past a
// parent container.
class TapTestObj : public InteractiveBase {
public:
    int taps = 0;
    bool InteractiveLogic() override {
        taps++;
        return true;
    }
};

// A focusable container: the first tap flies the camera in, later taps go to its children.
class FocusTestObj : public InteractiveBase {
public:
    // Follows the camera: set from the result of the push, cleared by the callback when the camera
    // leaves.
    bool focused = false;
    // Returning false once focused is what passes the tap on to the child. Returning true on the
    // first tap keeps the child from reacting while the camera flies in.
    bool InteractiveLogic() override {
        if (focused) return false;
        LevelBaseControl* level = LevelManager::Instance()->GetCurLevelControl();
        auto entry = std::make_shared<CameraMoveStack>();
        // The entry names the target to fly to, what to run on leaving, the object that owns the
        // focus and a flight of half a second. The owner matters because a further push is
        // accepted just for objects nested in it.
        entry->SetData(transform->Find("focusPos"), [this](GameObject*) { focused = false; }, this, 0.5f);
        // A refused push leaves focused false, so the next tap tries again.
        focused = level->GetCameraControl()->PushMoveStack(entry);
        return true;
    }

protected:
    // Makes this object the parent of the interactives below it. Without that link a tap on a
    // child would not be offered to the container first.
    void Start() override { SetAllSonObj(); }
};

}  // namespace leveltest

using leveltest::FixtureLevelControl;
using leveltest::FocusTestObj;
using leveltest::TapTestObj;
// The fixture scene holds these test classes as components, so they have to be registered before
// it is loaded. The second argument names the base class.
ENG_REGISTER_COMPONENT(FixtureLevelControl, LevelBaseControl);
ENG_REGISTER_COMPONENT(TapTestObj, InteractiveBase);
ENG_REGISTER_COMPONENT(FocusTestObj, InteractiveBase);

namespace {

class LevelFrameworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The fixture directory is listed ahead of the game's own assets. The cache is cleared
        // afterwards so that nothing loaded under other roots is handed out.
        Resources::SetRoots({ROOMLOCK_TEST_FIXTURES "/level", ROOMLOCK_ASSET_DIR, ROOMLOCK_GEN_ASSET_DIR});
        Resources::ClearCache();
        LevelManager::RegistSingleton();
    }
    // The roots are static state, so the fixture directory has to be taken out again for the tests
    // that follow.
    void TearDown() override { Resources::SetRoots({ROOMLOCK_ASSET_DIR, ROOMLOCK_GEN_ASSET_DIR}); }
    // Tests may call this again to start afresh. level and cam then refer to the new scene, so
    // pointers into the old one, such as the zoom transform, must be fetched again. The two frames
    // give the scene time to start before the level is looked up.
    void Load() {
        ASSERT_TRUE(SceneManager::LoadScene("fixture_level"));
        h.Frames(2);
        level = dynamic_cast<FixtureLevelControl*>(LevelManager::Instance()->GetCurLevelControl());
        ASSERT_NE(level, nullptr);
        cam = level->GetCameraControl();
        ASSERT_NE(cam, nullptr);
    }
    // Puts the whole distance into one frame, so dx is also the drag's speed. A positive dx turns
    // the view by +90 and a negative one by -90, provided that it reaches the threshold.
    void Swipe(float dx) {
        Vec2 from(960, 200);
        h.Press(from);
        Input::FeedTouch(0, TouchPhase::Moved, from + Vec2(dx, 0));
        h.Frame();
        h.Release(from + Vec2(dx, 0));
    }
    // Walls are numbered by their order under the room. The lookup has no null check, so use it
    // while Room is the view shown: Find does not return hidden objects.
    WallControl* Wall(int i) { return GameObject::Find("Level/levelObjs/Room/walls")->transform()->GetChild(i)->GetComponent<WallControl>(); }
    bool WallShown(int i) { return Wall(i)->gameObject->IsActiveSelf(); }
    template <class T>
    T* Comp(const std::string& path) {
        GameObject* o = GameObject::Find(path);
        // Null stands both for a missing or hidden object and for a missing component, so callers
        // need one check.
        return o ? o->GetComponent<T>() : nullptr;
    }

    Harness h;
    FixtureLevelControl* level = nullptr;
    CameraControl* cam = nullptr;
};

TEST_F(LevelFrameworkTest, TheLevelStartsOnViewZeroWithTheOtherViewsHidden) {
    Load();
    ASSERT_EQ(level->AllLevelObjs().size(), 2u);
    EXPECT_EQ(level->GetCurLevelObj()->gameObject->name, "Room");
    // The list above counts two views, yet this one is not found, because Find passes over
    // inactive objects.
    EXPECT_FALSE(GameObject::Find("Level/levelObjs/Corner"));
    // The rig stands on the view's anchor; the zoom root takes the zoom anchor.
    EXPECT_NEAR(glm::length(cam->transform->position() - Vec3(0, 1.6f, 0)), 0, 1e-4);
    EXPECT_TRUE(WallShown(0));
    EXPECT_TRUE(WallShown(1));
    EXPECT_FALSE(WallShown(2));
    EXPECT_FALSE(WallShown(3));
}

TEST_F(LevelFrameworkTest, SwipesTurnByNinetyOncePerTouchAndWrapAt360) {
    Load();
    Swipe(200);
    EXPECT_TRUE(cam->isRotateCamera);
    EXPECT_FLOAT_EQ(cam->curRoateY, 90);
    Swipe(200);  // during the 1-second turn: ignored
    EXPECT_FLOAT_EQ(cam->curRoateY, 90);
    // Slightly longer than the turn, so the next touch is not ignored.
    h.Seconds(1.1f);
    EXPECT_FALSE(cam->isRotateCamera);
    EXPECT_NEAR(math::ToEuler(cam->transform->rotation()).y, 90, 0.5);
    // One touch turns once however far it travels.
    Vec2 p(900, 200);
    h.Press(p);
    for (int i = 1; i <= 4; i++) {
        Input::FeedTouch(0, TouchPhase::Moved, p + Vec2(-100.0f * i, 0));
        h.Frame();
        // The first step turns the view from 90 back to 0. Waiting here lets that turn end with
        // the finger still down, so the three later moves are held back by the one-turn-per-touch
        // rule and not by a running turn.
        if (i == 1) h.Seconds(1.1f);
    }
    h.Release(p + Vec2(-400, 0));
    EXPECT_FLOAT_EQ(cam->curRoateY, 0);
    // Starting from 0, the fourth left turn would reach -360 and wraps to 0. The wait comes first
    // in the loop because the turn before it is still running.
    for (float expected : {-90.0f, -180.0f, -270.0f, 0.0f}) {
        h.Seconds(1.1f);
        Swipe(-200);
        EXPECT_FLOAT_EQ(cam->curRoateY, expected);
    }
}

// Level scripts compare the facing exactly (0, -90, 180 ...): no drift however many turns.
TEST_F(LevelFrameworkTest, TurnsEndOnExactAnglesAtAnyFrameRate) {
    for (float step : {1.0f / 30, 1.0f / 60}) {
        Load();
        int expected = 0;
        // A hundred turns one way add up to 9000 degrees, 25 full circles, so each direction
        // starts and ends at 0. A tiny error per turn would have grown large enough to fail the
        // exact comparisons.
        for (int dir : {1, -1}) {
            for (int i = 0; i < 100; i++) {
                cam->RotateCamera(static_cast<float>(dir));
                // The remainder keeps its sign in C++, as the facing does: left of 0 comes -90,
                // and -270 is followed by 0.
                expected = (expected + 90 * dir) % 360;
                // Steps the engine directly to choose the frame length. The limit of 200 frames is
                // over three seconds even at 60 a second, so a turn that does not end fails the
                // test instead of hanging it.
                for (int f = 0; f < 200 && cam->isRotateCamera; f++) Engine::Step(step);
                ASSERT_FALSE(cam->isRotateCamera) << step;
                ASSERT_EQ(cam->curRoateY, static_cast<float>(expected)) << "turn " << i << " at " << step;
                // The transform reports angles from 0 up to 360, so a facing of -90 is expected
                // here as 270.
                ASSERT_EQ(cam->transform->eulerAngles().y, static_cast<float>((expected + 360) % 360)) << i;
                ASSERT_EQ(cam->transform->eulerAngles().x, 0.0f);
            }
        }
        EXPECT_EQ(cam->curRoateY, 0);
    }
}

TEST_F(LevelFrameworkTest, WallsFollowTheFacing) {
    struct Case {
        float facing;
        bool valid;
        // Indexed by wall number; true means lowered and shown.
        std::array<bool, 4> down;
    };
    // A quarter turn moves the lowered pair on by one wall. Negative facings match their positive
    // twins, -90 with 270 and -270 with 90, and 45 is refused because it is no quarter turn.
    for (Case c : {Case{0, true, {true, true, false, false}}, Case{90, true, {false, true, true, false}},
                   Case{180, true, {false, false, true, true}}, Case{270, true, {true, false, false, true}},
                   Case{-90, true, {true, false, false, true}}, Case{-270, true, {false, true, true, false}},
                   Case{45, false, {}}}) {
        std::array<bool, 4> down{};
        EXPECT_EQ(RoomControl::WallsDownFor(c.facing, down), c.valid) << c.facing;
        // After a refused facing the array's content is left open, so it is not compared.
        if (c.valid) {
            EXPECT_EQ(down, c.down) << c.facing;
        }
    }
    Load();
    Swipe(200);  // 0 -> 90: wall 0 rises, wall 2 comes down
    EXPECT_TRUE(WallShown(2)) << "a wall coming down shows at once";
    EXPECT_TRUE(WallShown(0)) << "a wall going up shows until its move ends";
    // Outlasts the half-second wall move, at whose end the risen wall is hidden.
    h.Seconds(0.6f);
    EXPECT_FALSE(WallShown(0));
    EXPECT_TRUE(WallShown(1));
    EXPECT_FALSE(WallShown(3));
    // 1.5 is the wall's resting height, and 25 is how far a wall without a rise of its own goes
    // up.
    EXPECT_NEAR(Wall(0)->transform->localPosition().y, 1.5f + 25, 1e-3) << "default rise";
    // Wall 3 rises by its own 4 units.
    Wall(3)->SetUpPos();
    // No frame has run since the call, so SetUpPos places the wall at once, unlike MoveUp.
    EXPECT_NEAR(Wall(3)->transform->localPosition().y, 1.5f + 4, 1e-3);
    // MoveUp then MoveDown within the half second ends down and shown.
    Wall(1)->MoveUp();
    // Stops partway through the rise. If the upward move were not cancelled by MoveDown, its end
    // would still hide the wall.
    h.Seconds(0.2f);
    Wall(1)->MoveDown();
    h.Seconds(0.6f);
    EXPECT_TRUE(WallShown(1));
    EXPECT_NEAR(Wall(1)->transform->localPosition().y, 1.5f, 1e-3);
}

TEST_F(LevelFrameworkTest, ThresholdsScaleWithTheScreenWidth) {
    struct Case {
        int width;
        float factor;
    };
    for (Case c : {Case{1080, 1}, Case{1440, 2}, Case{700, 0}, Case{1920, 2}}) {
        Screen::SetSize(c.width, 720);
        auto rig = Resources::Load<Prefab>("Prefabs/RotateCamera");
        ASSERT_TRUE(rig);
        float base = rig->root()["components"][0]["touchConsoleRotateXOff"].get<float>();
        GameObject* obj = Instantiate(*rig);
        EXPECT_FLOAT_EQ(obj->GetComponent<CameraControl>()->touchConsoleRotateXOff, base * c.factor) << c.width;
        DestroyImmediate(obj);
    }
}

TEST_F(LevelFrameworkTest, PinchZoomStaysBetweenRestAndTheViewsLimit) {
    Load();
    Transform* zoom = cam->transform->Find("controlZoom");
    Vec3 rest = zoom->localPosition();
    // Far more than the view needs to reach its limit of 2 units. The lower bound below proves
    // that the pinches moved the camera at all.
    for (int i = 0; i < 20; i++) h.Pinch({960, 540}, 400);
    EXPECT_LE(glm::length(zoom->localPosition() - rest), 2.0f + 1e-3);
    EXPECT_GT(glm::length(zoom->localPosition() - rest), 0.5f);
    // Closes by 9000 in total against the 8000 opened before, so a zoom without a stop would end
    // up behind the rest position.
    for (int i = 0; i < 60; i++) h.Pinch({960, 540}, -150);
    EXPECT_NEAR(glm::length(zoom->localPosition() - rest), 0, 1e-3) << "zooming out stops at the rest position";
}

// One wheel notch is one fixed share of the view's zoom range at 60 and at 30 frames a second;
// notches that come together add up at once, and a tap right after them still lands.
TEST_F(LevelFrameworkTest, TheWheelZoomsAFixedStepPerNotchAtAnyFrameRateAndLeavesTapsAlone) {
    for (float step : {1 / 60.0f, 1 / 30.0f}) {
        SCOPED_TRACE(step);
        Load();
        // Keeps the scene that Load has just made and changes the frame length alone.
        Harness run({.frameStep = step, .resetWorld = false});
        Transform* zoom = cam->transform->Find("controlZoom");
        Vec3 rest = zoom->localPosition();
        // wheelZoomStep is a share of the zoom range, so the distance of one notch depends on the
        // view.
        float notch = cam->wheelZoomStep * 2.0f;  // the fixture view zooms up to 2 units
        Input::FeedScroll(Vec2(0, 1));
        // Three frames after a single notch: the distance must not grow with the number of frames.
        run.Frames(3);
        EXPECT_NEAR(glm::length(zoom->localPosition() - rest), notch, 1e-3);
        for (int i = 0; i < 3; i++) Input::FeedScroll(Vec2(0, 1));  // queued between two frames
        run.Frame();
        // One notch from before plus the three queued ones.
        EXPECT_NEAR(glm::length(zoom->localPosition() - rest), 4 * notch, 1e-3);
        auto* crate = Comp<TapTestObj>("Level/levelObjs/Room/Crate");
        Vec2 at;
        // Looked up after zooming, because the zoom moves the crate's place on the screen.
        ASSERT_TRUE(run.ScreenPointOf("Level/levelObjs/Room/Crate", at));
        Input::FeedScroll(Vec2(0, -1));
        run.Tap(at);
        run.Frame();
        EXPECT_EQ(crate->taps, 1) << "the tap after a notch is not swallowed";
        EXPECT_NEAR(glm::length(zoom->localPosition() - rest), 3 * notch, 1e-3);
        // Three notches would be enough to get back, so the other seventeen test the stop.
        for (int i = 0; i < 20; i++) Input::FeedScroll(Vec2(0, -1));
        run.Frame();
        EXPECT_NEAR(glm::length(zoom->localPosition() - rest), 0, 1e-3) << "never behind the rest position";
    }
}

// A drag turns the view when its speed reaches the threshold (one frame's move at 60 frames a
// second), with a finger and with the mouse, at 60 and at 30 frames a second.
TEST_F(LevelFrameworkTest, ADragTurnsFromTheThresholdOnWithFingerAndMouseAtAnyFrameRate) {
    Load();
    const float threshold = cam->touchConsoleRotateXOff;
    // Keeps the cases one below the threshold real drags in their own direction.
    ASSERT_GT(threshold, 2);
    struct Case {
        float dx;  // per 60th of a second
        bool turns;
    };
    // The threshold itself turns the view, and both directions have the same limit.
    const Case cases[] = {{threshold - 1, false}, {threshold, true}, {threshold + 1, true}, {-(threshold - 1), false}, {-threshold, true}};
    for (float step : {1 / 60.0f, 1 / 30.0f})
        for (bool mouse : {false, true})
            for (const Case& c : cases) {
                SCOPED_TRACE(std::to_string(c.dx) + (mouse ? " mouse" : " finger") + " at " + std::to_string(step));
                Harness run({.frameStep = step, .resetWorld = false});
                // Keeps the speed equal at both rates: a dx of 10 is a move of 10 in one frame at
                // 60 a second and of 20 in one frame at 30.
                float move = c.dx * step * 60;
                // Turns add up over the cases, so each one compares with its own starting angle.
                float before = cam->curRoateY;
                Vec2 from(960, 200), to = from + Vec2(move, 0);
                if (mouse) {
                    Input::FeedMouseButton(0, true, from);
                    run.Frame();
                    Input::FeedMouseMove(to);
                    run.Frame();
                    Input::FeedMouseButton(0, false, to);
                    run.Frame();
                } else {
                    run.Press(from);
                    Input::FeedTouch(0, TouchPhase::Moved, to);
                    run.Frame();
                    run.Release(to);
                }
                EXPECT_EQ(cam->curRoateY != before, c.turns);
                // Lets a turn end, since a drag during a turn is ignored and would spoil the next
                // case.
                run.Seconds(1.2f);
            }
}

// Every level answers a tap on nothing with a ripple (not a swipe, not a tap on something that
// answers), and on the desktop the pointer is a hand over what answers a click.
TEST_F(LevelFrameworkTest, ATapOnNothingRipplesAndThePointerIsAHandOverWhatAnswers) {
    Load();
    PlayCues* cues = PlayCues::Current();
    ASSERT_NE(cues, nullptr) << "the framework gives every level its cues";
    auto* crate = Comp<TapTestObj>("Level/levelObjs/Room/Crate");
    Vec2 cratePt, plainPt;
    ASSERT_TRUE(h.ScreenPointOf("Level/levelObjs/Room/Crate", cratePt));
    // This object has a collider but no interactive component, so it can be hit without answering.
    ASSERT_TRUE(h.ScreenPointOf("Level/levelObjs/Room/Plain", plainPt));
    Input::FeedMouseMove(cratePt);
    h.Frame();
    EXPECT_TRUE(Application::HandCursor());
    Input::FeedMouseMove(plainPt);
    h.Frame();
    EXPECT_FALSE(Application::HandCursor());
    // The pointer goes back to the crate so that the hand is seen to return, not just to
    // disappear.
    Input::FeedMouseMove(cratePt);
    h.Frame();
    EXPECT_TRUE(Application::HandCursor());
    h.Tap(cratePt);
    EXPECT_EQ(crate->taps, 1);
    EXPECT_EQ(cues->ShownCues(), 0) << "a tap that was answered needs no ripple";
    h.Tap(plainPt);  // a collider with nothing to say
    EXPECT_EQ(cues->ShownCues(), 1);
    h.Seconds(1);
    EXPECT_EQ(cues->ShownCues(), 0) << "the ripple fades away";
    h.Tap({4, 4});  // nothing at all
    EXPECT_EQ(cues->ShownCues(), 1);
    h.Seconds(1);
    h.Drag({900, 500}, {880, 500}, 5);  // a short swipe is no tap
    EXPECT_EQ(cues->ShownCues(), 0);

}

// A takeable prop in sight glints now and then, more often once the player has gone a while
// without taking one; taking one starts the count again. A prop behind another gets none.
TEST_F(LevelFrameworkTest, PropsInSightGlintNowAndThenAndMoreOftenWithoutProgress) {
    Load();
    PlayCues* cues = PlayCues::Current();
    ASSERT_NE(cues, nullptr);
    // Short intervals keep the test brief: a glint each 2 seconds at first, and each half second
    // after 6 seconds without progress.
    cues->glintInterval = 2;
    cues->idleSeconds = 6;
    cues->idleInterval = 0.5f;
    Transform* eye = cam->_camera->transform;
    // Places the prop on the camera's line of sight. Its collider is what lets a nearer prop hide
    // a farther one: the gem at 2 units covers the one at 4.
    auto makeProp = [&](const char* name, float ahead) {
        GameObject* obj = GameObject::Create(name, GameObject::Find("Level/levelObjs/Room")->transform());
        obj->transform()->SetPosition(eye->position() + eye->forward() * ahead);
        obj->AddComponent<BoxCollider>()->size = Vec3(0.3f);
        obj->AddComponent<GamePropObj>();
        return obj;
    };
    GameObject* gem = makeProp("Gem", 2);
    makeProp("Hidden", 4);  // straight behind the gem
    EXPECT_EQ(cues->GlintNow(true), 1) << "only the prop in sight";
    int before = cues->GlintsShown();
    // Stays just under the 6-second mark. A 2-second interval fits two or three times, depending
    // on where in it the count began.
    h.Seconds(5.9f);
    int calm = cues->GlintsShown() - before;
    EXPECT_GE(calm, 2);
    EXPECT_LE(calm, 3);
    // Crosses the 6-second mark and leaves almost two seconds at the half-second interval, enough
    // for at least three glints.
    h.Seconds(2);
    int idle = cues->GlintsShown() - before - calm;
    EXPECT_GE(idle, 3) << "clearer and more often after a while without progress";
    // An inactive prop counts as taken. The idle time had reached almost 8 seconds, so a value
    // near 1 below shows that it was started again.
    gem->SetActive(false);  // taken
    h.Seconds(1);
    EXPECT_LT(cues->SecondsWithoutProgress(), 1.1f);
}

TEST_F(LevelFrameworkTest, TapsNeedTheSameObjectWithinOneSecondAndOneFinger) {
    Load();
    auto* crate = Comp<TapTestObj>("Level/levelObjs/Room/Crate");
    ASSERT_NE(crate, nullptr);
    Vec2 cratePt, plainPt;
    ASSERT_TRUE(h.ScreenPointOf("Level/levelObjs/Room/Crate", cratePt));
    ASSERT_TRUE(h.ScreenPointOf("Level/levelObjs/Room/Plain", plainPt));
    // Held 1.2 s: no tap; 0.9 s: a tap.
    h.Press(cratePt);
    h.Seconds(1.2f);
    h.Release(cratePt);
    EXPECT_EQ(crate->taps, 0);
    h.Press(cratePt);
    // Leaves room for the frames used by the press and the release, so the whole hold stays under
    // a second.
    h.Seconds(0.85f);
    h.Release(cratePt);
    EXPECT_EQ(crate->taps, 1);
    // A second finger cancels the pending press.
    h.Press(cratePt);
    // The second finger goes down and up while the first stays put. The first finger's release is
    // then no tap, although it is still on the crate.
    h.Press({100, 100}, 1);
    h.Release({100, 100}, 1);
    h.Release(cratePt);
    EXPECT_EQ(crate->taps, 1);
    // A collider without an interactive does nothing.
    EXPECT_TRUE(h.TapObject("Level/levelObjs/Room/Plain"));
    // The list covers the whole test so far, so one entry also proves that the long hold and the
    // two-finger press did not reach the level.
    EXPECT_EQ(level->told, (std::vector<std::string>{"Crate"}));
    // Press on one, release on another (the slide also turns the view: nothing is tapped).
    h.Press(cratePt);
    Input::FeedTouch(0, TouchPhase::Moved, plainPt);
    h.Frame();
    h.Release(plainPt);
    EXPECT_EQ(crate->taps, 1);
    EXPECT_EQ(level->told.size(), 1u);
}

// A tap while the view is still turning is not lost: it is acted on once the turn ends, if its
// object is still under the finger. The swipe that started the turn, or a second swipe during
// it, is no tap.
TEST_F(LevelFrameworkTest, ATapDuringATurnIsActedOnWhenTheTurnEnds) {
    Load();
    auto* crate = Comp<TapTestObj>("Level/levelObjs/Room/Crate");
    ASSERT_NE(crate, nullptr);
    Vec2 cratePt, plainPt;
    ASSERT_TRUE(h.ScreenPointOf("Level/levelObjs/Room/Crate", cratePt));
    ASSERT_TRUE(h.ScreenPointOf("Level/levelObjs/Room/Plain", plainPt));
    Swipe(200);
    h.Seconds(1.1f);
    Swipe(-200);  // back to the crate's facing
    h.Seconds(0.9f);
    ASSERT_TRUE(cam->isRotateCamera) << "the turn is ending";
    h.Tap(cratePt);
    EXPECT_EQ(crate->taps, 0) << "nothing is acted on while the view turns";
    h.Seconds(0.3f);
    ASSERT_FALSE(cam->isRotateCamera);
    EXPECT_EQ(crate->taps, 1) << "the tap is kept for the end of the turn";
    h.Seconds(0.5f);
    EXPECT_EQ(crate->taps, 1) << "and acted on once";

    // Pressed in the turn, released after it: an ordinary tap.
    Swipe(200);
    h.Seconds(1.1f);
    Swipe(-200);
    h.Seconds(0.9f);
    h.Press(cratePt);
    h.Seconds(0.3f);
    h.Release(cratePt);
    EXPECT_EQ(crate->taps, 2);

    // A swipe made during the turn that ends on the crate is not a tap.
    h.Seconds(1.1f);
    Swipe(200);
    h.Seconds(1.1f);
    Swipe(-200);
    h.Seconds(0.5f);
    h.Press(plainPt);
    Input::FeedTouch(0, TouchPhase::Moved, cratePt);
    h.Frame();
    h.Release(cratePt);
    h.Seconds(1.1f);
    EXPECT_EQ(crate->taps, 2);
}

TEST_F(LevelFrameworkTest, TheLevelSeesTheTapFirstAndCanTakeIt) {
    Load();
    auto* crate = Comp<TapTestObj>("Level/levelObjs/Room/Crate");
    level->refuse = {"Crate"};
    // True means that the tap was sent to the object's place on the screen, not that the object
    // answered it.
    EXPECT_TRUE(h.TapObject("Level/levelObjs/Room/Crate"));
    EXPECT_EQ(crate->taps, 0);
    level->refuse.clear();
    EXPECT_TRUE(h.TapObject("Level/levelObjs/Room/Crate"));
    EXPECT_EQ(crate->taps, 1);
    EXPECT_EQ(level->told, (std::vector<std::string>{"Crate", "Crate"}));
}

TEST_F(LevelFrameworkTest, FocusFlightsFollowTheMoveStackAndItsEvents) {
    Load();
    int backBtn = 0, reset = 0;
    // Counts through a pointer, so the checks below can read plain integers.
    struct Counter {
        int* n;
        void On(const std::any&) { (*n)++; }
    } backC{&backBtn}, resetC{&reset};
    // Both listeners are added before the first tap, so the counts start from zero.
    EventDispatcher::Instance()->AddEventListener(EventNameList::RefreshBackCameraBtn, EventDispatcher::EventHandler::Bind(&backC, &Counter::On));
    EventDispatcher::Instance()->AddEventListener(EventNameList::CameraResetPosEvent, EventDispatcher::EventHandler::Bind(&resetC, &Counter::On));
    auto* shelf = Comp<FocusTestObj>("Level/levelObjs/Room/Shelf");
    auto* trinket = Comp<TapTestObj>("Level/levelObjs/Room/Shelf/Trinket");
    ASSERT_TRUE(shelf && trinket);
    // Set by the shelf's Start. This link is why the tap on the trinket goes to the shelf first.
    EXPECT_EQ(trinket->parentInteractive.Get(), shelf);
    // First tap on the child: the container flies the camera in and takes the tap.
    EXPECT_TRUE(h.TapObject("Level/levelObjs/Room/Shelf/Trinket"));
    EXPECT_TRUE(shelf->focused);
    EXPECT_EQ(trinket->taps, 0);
    EXPECT_EQ(cam->curMoveStack.size(), 1u);
    EXPECT_EQ(backBtn, 1);
    EXPECT_TRUE(cam->IsMovingCamera());
    // No view change while focused.
    level->ChangeCurLevelObj(level->AllLevelObjs()[1].Get(), CameraMoveEff::None, false);
    EXPECT_EQ(level->GetCurLevelObj()->gameObject->name, "Room");
    // Longer than the half-second flight, so the camera has arrived.
    h.Seconds(0.6f);
    Vec3 focus = GameObject::Find("Level/levelObjs/Room/Shelf/focusPos")->transform()->position();
    EXPECT_NEAR(glm::length(cam->_camera->transform->position() - focus), 0, 1e-3);
    // Turning is off while focused.
    Swipe(200);
    EXPECT_FLOAT_EQ(cam->curRoateY, 0);
    // Now the child reacts.
    EXPECT_TRUE(h.TapObject("Level/levelObjs/Room/Shelf/Trinket"));
    // The shelf is focused and declines, so the same tap on the same spot now reaches the child.
    EXPECT_EQ(trinket->taps, 1);
    // An object that is not nested in the focused one cannot push.
    auto other = std::make_shared<CameraMoveStack>();
    // The crate is not below the shelf, which owns the current focus.
    other->SetData(cam->transform, nullptr, Comp<TapTestObj>("Level/levelObjs/Room/Crate"), 0.5f);
    EXPECT_FALSE(cam->PushMoveStack(other));
    // Back out (Escape on the desktop, like the back button): the button event at once, the
    // reset event when the flight ends.
    Input::FeedKey(Key::Escape, true);
    h.Frame();
    Input::FeedKey(Key::Escape, false);
    // The focus is already given up, but stepping back counts as possible until the flight home
    // ends, so the same key press does not also open a menu.
    EXPECT_TRUE(cam->CanStepBack()) << "the menus leave this Escape to the camera";
    EXPECT_FALSE(shelf->focused);
    EXPECT_EQ(backBtn, 2);
    EXPECT_EQ(reset, 0);
    h.Seconds(0.6f);
    EXPECT_FALSE(cam->CanStepBack());
    EXPECT_EQ(reset, 1);
    // A local position of zero puts the camera back at the origin of its parent in the rig.
    EXPECT_NEAR(glm::length(cam->_camera->transform->localPosition()), 0, 1e-4);
    EventDispatcher::Instance()->RemoveEventListenerAll(EventNameList::RefreshBackCameraBtn);
}

TEST_F(LevelFrameworkTest, PushWhileTurningIsRefusedAndViewsChangeWithASlide) {
    Load();
    // Starts a turn that is still running when the push is tried.
    Swipe(200);
    auto entry = std::make_shared<CameraMoveStack>();
    entry->SetData(cam->transform, nullptr, Comp<TapTestObj>("Level/levelObjs/Room/Crate"), 0.5f);
    EXPECT_FALSE(cam->PushMoveStack(entry));
    h.Seconds(1.1f);
    level->ChangeCurLevelObj(level->AllLevelObjs()[1].Get(), CameraMoveEff::LeftToRight, false);
    EXPECT_EQ(level->GetCurLevelObj()->gameObject->name, "Corner");
    EXPECT_FALSE(GameObject::Find("Level/levelObjs/Room"));
    EXPECT_FLOAT_EQ(cam->curRoateY, 90) << "the facing carries over";
    EXPECT_TRUE(cam->IsMovingCamera());
    // A view change during the slide is lost.
    level->ChangeCurLevelObj(level->AllLevelObjs()[0].Get(), CameraMoveEff::None, false);
    EXPECT_EQ(level->GetCurLevelObj()->gameObject->name, "Corner");
    h.Seconds(1.1f);
    level->ChangeCurLevelObj(level->AllLevelObjs()[0].Get(), CameraMoveEff::None, false);
    EXPECT_EQ(level->GetCurLevelObj()->gameObject->name, "Room");
    // No frame has run since the change, so the walls were placed without their move. A facing of
    // 90 lowers walls 1 and 2.
    EXPECT_TRUE(WallShown(1) && WallShown(2) && !WallShown(0) && !WallShown(3)) << "walls set at once for facing 90";
}

TEST_F(LevelFrameworkTest, SetParentKeepsANearerParent) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B", a->transform());
    GameObject* c = GameObject::Create("C", b->transform());
    auto* ia = a->AddComponent<InteractiveBase>();
    auto* ib = b->AddComponent<InteractiveBase>();
    auto* ic = c->AddComponent<InteractiveBase>();
    // The nearer parent claims C first. The outer call then covers the whole tree and must take B
    // but leave C alone, or taps on C would skip B.
    ib->SetAllSonObj();
    ia->SetAllSonObj();
    EXPECT_EQ(ic->parentInteractive.Get(), ib);
    EXPECT_EQ(ib->parentInteractive.Get(), ia);
}

class CountingState : public FSMState {
public:
    using FSMState::FSMState;
    // Not owned, and used without a null check, so it must be set before the state is entered.
    std::vector<std::string>* log = nullptr;
    void EnterFSM() override { log->push_back(_name + ".enter"); }
    void ExitFSM() override { log->push_back(_name + ".exit"); }
    void Update() override { log->push_back(_name + ".update"); }
};

TEST_F(LevelFrameworkTest, StateMachineEntersExitsAndIdles) {
    auto* fsm = GameObject::Create("fsm")->AddComponent<FSMBase>();
    // The id is stored although no state matches it, and the frame below must pass with nothing to
    // update.
    fsm->ChangeFsm(3);  // no states: accepted, idles
    EXPECT_EQ(fsm->curStateId, 3);
    h.Frame();
    std::vector<std::string> log;
    for (uint16_t i = 0; i < 2; i++) {
        auto s = std::make_unique<CountingState>(fsm, i, "s" + std::to_string(i));
        // Set before the move below, after which s is empty.
        s->log = &log;
        fsm->AddFsmState(std::move(s));
    }
    fsm->ChangeFsm(0);
    h.Frame();
    // Changing to the current state is a real change: it exits and enters again. State 1 gets no
    // update in the log because no frame runs after it is entered.
    fsm->ChangeFsm(0);
    fsm->ChangeFsm(1);
    EXPECT_EQ(log, (std::vector<std::string>{"s0.enter", "s0.update", "s0.exit", "s0.enter", "s0.exit", "s1.enter"}));
    EXPECT_EQ(fsm->GetFsmBaseById(2), nullptr);
}

}  // namespace
