// Pointer events: which element gets them, clicks, hovering and "is the pointer over UI".
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Mask.h"
#include "tests/ui/UiTestSupport.h"

using namespace eng;
using uitest::Journal;
using uitest::MakeCanvas;
using uitest::MakeImage;
using uitest::Only;

namespace {

using Events = std::vector<std::string>;

// Members are built in declaration order, so the Harness exists before MakeCanvas creates the
// first object. Keep h above canvas.
class EventsTest : public ::testing::Test {
protected:
    // The journal is static and still holds the entries of the test that ran before.
    void SetUp() override { Journal().clear(); }
    Image* Button(const std::string& name, Transform* parent, Vec2 pos, Vec2 size = {200, 100}) {
        Image* im = MakeImage(name, parent, {.pos = pos, .size = size});
        im->gameObject->AddComponent<uitest::EventRecorder>();
        return im;
    }
    // Screen point of a canvas position (the canvas is 1920x1080 at scale 1).
    static Vec2 At(Vec2 canvasPos) { return canvasPos + Vec2(960, 540); }
    Harness h;
    Canvas* canvas = MakeCanvas("Canvas");
};

TEST_F(EventsTest, TheTopmostOfOverlappingElementsGetsTheClick) {
    Button("Back", canvas->transform, {0, 0});
    Button("Front", canvas->transform, {50, 0});  // later sibling: drawn over Back
    // With 200 wide buttons, Back covers x -100 to 100 and Front -50 to 150. So 60 lies on both,
    // while -80 further down lies on Back alone.
    h.Tap(At({60, 0}));
    EXPECT_EQ(Only("Click"), (Events{"Front.Click"}));
    Journal().clear();
    h.Tap(At({-80, 0}));  // only Back is there
    EXPECT_EQ(Only("Click"), (Events{"Back.Click"}));
}

// Front covers Back exactly in these cases, so the click shows whether Front was hit, let the
// pointer through, or swallowed it so that nobody heard it.
TEST_F(EventsTest, RoutingSkipsWhatDoesNotCatchPointers) {
    struct Case {
        const char* name;
        void (*setup)(Image* front);
        const char* expected;  // who gets the click, "" for nobody
    };
    // Visibility and hit testing are separate: a group alpha of 0 or a transparent colour still
    // catches the click. A group that is not interactable also catches it but delivers nothing, so
    // Back does not get it either.
    const Case cases[] = {
        {"raycast target off", [](Image* f) { f->raycastTarget = false; }, "Back.Click"},
        {"group that does not block", [](Image* f) { f->gameObject->AddComponent<CanvasGroup>()->blocksRaycasts = false; }, "Back.Click"},
        {"group that blocks", [](Image* f) { f->gameObject->AddComponent<CanvasGroup>()->alpha = 0; }, "Front.Click"},
        {"disabled group still blocks", [](Image* f) { f->gameObject->AddComponent<CanvasGroup>()->interactable = false; }, ""},
        {"switched off", [](Image* f) { f->gameObject->SetActive(false); }, "Back.Click"},
        {"fully transparent", [](Image* f) { f->color.a = 0; }, "Front.Click"},
    };
    // Each round makes new buttons and clears the journal, so neither an added component nor a
    // recorded click reaches the next case.
    for (const Case& c : cases) {
        Harness fresh;
        Journal().clear();
        Canvas* cv = MakeCanvas("Canvas");
        Button("Back", cv->transform, {0, 0});
        Image* front = Button("Front", cv->transform, {0, 0});
        c.setup(front);
        fresh.Tap(At({0, 0}));
        Events expected;
        // An empty name leaves the expected list empty, which demands that no click was recorded.
        if (*c.expected) expected.push_back(c.expected);
        EXPECT_EQ(Only("Click"), expected) << c.name;
    }
}

// The label lies over the middle of the button and is hit first. It has no recorder, so the click
// has to climb to the parent, and the entry carries the parent's name.
TEST_F(EventsTest, AChildWithoutHandlerPassesTheEventToItsParent) {
    Image* button = Button("Button", canvas->transform, {0, 0});
    MakeImage("Label", button->transform, {.size = {50, 20}});  // on top, no handler
    h.Tap(At({0, 0}));
    EXPECT_EQ(Only("Click"), (Events{"Button.Click"}));
}

// A covers x -400 to -200 and B 200 to 400, so the first release lands on another element than the
// press, while the second gesture stays inside A throughout.
TEST_F(EventsTest, ClickOnlyWhenPressAndReleaseHitTheSameElement) {
    Button("A", canvas->transform, {-300, 0});
    Button("B", canvas->transform, {300, 0});
    h.Press(At({-300, 0}));
    h.Release(At({300, 0}));
    EXPECT_TRUE(Only("Click").empty());
    EXPECT_EQ(Only("Down"), (Events{"A.Down"}));
    EXPECT_EQ(Only("Up"), (Events{"A.Up"}));  // the press handler hears the release anyway

    Journal().clear();
    h.Press(At({-300, 0}));
    // The finger moves by (10, 5), about 11 pixels, which must stay below the distance at which a
    // press stops being a click.
    Input::FeedTouch(0, TouchPhase::Moved, At({-290, 5}));  // a small wobble stays a tap
    h.Frame();
    h.Release(At({-295, 0}));
    EXPECT_EQ(Only("Click"), (Events{"A.Click"}));
}

TEST_F(EventsTest, PressSelectsAndEnterExitFollowTheFinger) {
    Button("A", canvas->transform, {-300, 0});
    Button("B", canvas->transform, {300, 0});
    h.Press(At({-300, 0}));
    Input::FeedTouch(0, TouchPhase::Moved, At({300, 0}));
    h.Frame();
    h.Release(At({300, 0}));
    // The order is part of the contract: entering and selecting come before the press, and the old
    // element is left before the new one is entered. The release goes to A, which took the press,
    // and lifting the finger then ends the hover over B. No Click appears.
    EXPECT_EQ(Journal(), (Events{"A.Enter", "A.Select", "A.Down", "A.Exit", "B.Enter", "A.Up", "B.Exit"}));
    // Selection follows the press, not the release, so A keeps it although the finger was lifted
    // over B.
    EXPECT_EQ(EventSystem::currentSelectedGameObject()->name, "A");
    Journal().clear();
    h.Tap(At({0, 400}));  // empty space deselects
    EXPECT_EQ(Only("Deselect"), (Events{"A.Deselect"}));
    EXPECT_EQ(EventSystem::currentSelectedGameObject(), nullptr);
}

TEST_F(EventsTest, TheSelectedElementIsUpdatedEveryFrameUntilDeselected) {
    // Counts the per-frame calls that only the selected object should get. It sits on the same
    // object as the recorder, so one tap selects both.
    struct Counter : Component, ISelectHandler, IUpdateSelectedHandler {
        int updates = 0;
        void OnSelect(const BaseEventData&) override {}
        void OnUpdateSelected(const BaseEventData&) override { updates++; }
    };
    Image* b = Button("Sel", canvas->transform, {0, 0});
    auto* counter = b->gameObject->AddComponent<Counter>();
    h.Tap(At({0, 0}));
    // How many frames a tap takes is not fixed here, so the later check counts from this value:
    // five more frames must add exactly five updates.
    int afterTap = counter->updates;
    EXPECT_GE(afterTap, 1);
    h.Frames(5);
    EXPECT_EQ(counter->updates, afterTap + 5);
    h.Tap(At({700, 400}));
    // Read after the tap has finished, because the element may still be updated during the frames
    // before the deselecting press is handled.
    int afterDeselect = counter->updates;
    h.Frames(3);
    EXPECT_EQ(counter->updates, afterDeselect);
}

TEST_F(EventsTest, PointerOverUiIsAnsweredPerFinger) {
    Button("Hud", canvas->transform, {0, 0});
    Input::FeedTouch(0, TouchPhase::Began, At({0, 0}));   // on the button
    Input::FeedTouch(1, TouchPhase::Began, At({700, 400})); // on the 3D view
    h.Frame();
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject(0));
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(1));
    // An unknown finger id gives a plain false, so callers need not check first whether the finger
    // exists.
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(7));  // no such finger
    // Still answered on the frame a finger lifts, when tap pickers ask.
    Input::FeedTouch(0, TouchPhase::Ended, At({0, 0}));
    Input::FeedTouch(1, TouchPhase::Ended, At({700, 400}));
    h.Frame();
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject(0));
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(1));
    // The finger is forgotten one frame after it lifted, so the answer turns false only now.
    h.Frame();
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(0));
}

TEST_F(EventsTest, TheMouseHoversAndCountsAsOnePointerWithItsFinger) {
    Button("A", canvas->transform, {0, 0});
    Input::FeedMouseMove(At({0, 0}));
    h.Frame();
    // Id -1 stands for the mouse, which can hover without any button held.
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject(-1));
    EXPECT_EQ(Journal(), (Events{"A.Enter"}));
    Input::FeedMouseButton(0, true, At({0, 0}));  // also finger 0
    h.Frame();
    Input::FeedMouseButton(0, false, At({0, 0}));
    h.Frame();
    // The button press also feeds finger 0. If that counted as a second pointer, A would be
    // entered twice.
    EXPECT_EQ(Only("Enter").size(), 1u);
    EXPECT_EQ(Only("Click"), (Events{"A.Click"}));
    Input::FeedMouseMove(At({700, 400}));
    h.Frame();
    EXPECT_EQ(Only("Exit"), (Events{"A.Exit"}));
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(-1));
}

// Sorting order decides first and creation order breaks the tie: High wins with 10 against 0. With
// that canvas switched off, Middle beats Low because its canvas was made later.
TEST_F(EventsTest, HigherSortingOrderCanvasIsOnTop) {
    Canvas* top = MakeCanvas("Overlay", 10);
    Button("Low", canvas->transform, {0, 0});
    Button("High", top->transform, {0, 0});
    Canvas* later = MakeCanvas("Later", 0);  // same order as the first: drawn after it, under Overlay
    Button("Middle", later->transform, {0, 0});
    h.Tap(At({0, 0}));
    EXPECT_EQ(Only("Click"), (Events{"High.Click"}));
    top->gameObject->SetActive(false);
    Journal().clear();
    h.Tap(At({0, 0}));
    EXPECT_EQ(Only("Click"), (Events{"Middle.Click"}));
}

TEST_F(EventsTest, ANestedCanvasWithItsOwnOrderDrawsAboveHigherCanvases) {
    Canvas* overlay = MakeCanvas("Overlay", 5);
    Button("Over", overlay->transform, {0, 0});
    Image* holder = MakeImage("Holder", canvas->transform, {.size = {400, 400}});
    // The holder only carries the nested canvas; with its own raycast off, a click at the centre
    // can come only from Popup or Over.
    holder->raycastTarget = false;
    auto* nested = holder->gameObject->AddComponent<Canvas>();
    // Without the override the nested canvas would stay at its parent's order 0, below the overlay
    // at 5. With it, 10 beats 5.
    nested->overrideSorting = true;
    nested->sortingOrder = 10;
    Button("Popup", holder->transform, {0, 0});
    h.Tap(At({0, 0}));
    EXPECT_EQ(Only("Click"), (Events{"Popup.Click"}));
    // It still takes the switches of the groups above it.
    holder->gameObject->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    // With the holder's group no longer blocking, Popup drops out of the hit test in spite of its
    // higher order, and the overlay's button is next in line.
    Journal().clear();
    h.Tap(At({0, 0}));
    EXPECT_EQ(Only("Click"), (Events{"Over.Click"}));
}

TEST_F(EventsTest, MaskedOutPartsOfAnElementAreNotHit) {
    Image* viewport = MakeImage("Viewport", canvas->transform, {.size = {200, 200}});
    viewport->raycastTarget = false;
    viewport->gameObject->AddComponent<RectMask2D>();
    // The viewport shows y -100 to 100 while this button reaches from -300 to 300. So y 50 is
    // inside both, and y 250 is inside the button only.
    Button("Tall", viewport->transform, {0, 0}, {100, 600});
    h.Tap(At({0, 50}));
    EXPECT_EQ(Only("Click"), (Events{"Tall.Click"}));
    Journal().clear();
    h.Tap(At({0, 250}));  // outside the mask, though inside the element
    EXPECT_TRUE(Only("Click").empty());
    // Asks the raycast itself, so the missing click is shown to come from the hit test and not
    // from a later step.
    EXPECT_FALSE(EventSystem::RaycastObject(At({0, 250})));
}

TEST_F(EventsTest, AHandlerThatDestroysItsButtonDuringTheClickIsSafe) {
    struct SelfDestroy : Component, IPointerClickHandler {
        // Points at a local variable of the test, because the component no longer exists when the
        // count is checked.
        int* clicks;
        void OnPointerClick(const PointerEventData&) override {
            (*clicks)++;
            // Must stay the last statement: it destroys the object that owns this component, so no
            // member may be touched afterwards.
            DestroyImmediate(gameObject);
        }
    };
    int clicks = 0;
    Image* b = MakeImage("Boom", canvas->transform, {});
    b->gameObject->AddComponent<SelfDestroy>()->clicks = &clicks;
    h.Tap(At({0, 0}));
    // Runs the event handling on after the button is gone, to cover frames in which its target no
    // longer exists.
    h.Frames(2);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
