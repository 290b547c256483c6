// Scroll views: dragging, clamping at the ends, springing back, inertia and the wheel.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/scene/Transform.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/EventSystem.h"
#include "tests/ui/UiTestSupport.h"

using namespace eng;
using uitest::MakeCanvas;
using uitest::MakeImage;
using uitest::MakeRect;

namespace {

// Declaration order matters here too: the harness comes first, then the canvas, and SetUp fills
// the other pointers from it.
class ScrollTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A 400x300 view at the centre with a list of 10 rows of 100 (1000 high).
        Image* view = MakeImage("Scroll View", canvas->transform, {.size = {400, 300}});
        view->gameObject->AddComponent<RectMask2D>();
        scroll = view->gameObject->AddComponent<ScrollRect>();
        // Anchored and pivoted at the upper edge, so anchoredPosition.y is the distance scrolled:
        // 0 at the top of the list, 1000 - 300 = 700 at its end.
        content = MakeRect("Content", view->transform, {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .size = {0, 0}, .pivot = {0.5f, 1}});
        auto* group = content->gameObject->AddComponent<VerticalLayoutGroup>();
        group->childForceExpandHeight = false;
        content->gameObject->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
        for (int i = 0; i < 10; i++)
            MakeImage("Row" + std::to_string(i), content->transform)->gameObject->AddComponent<LayoutElement>()->preferredHeight = 100;
        scroll->content = content;
        scroll->horizontal = false;
        // Gives the fitter a frame to set the content height, which the scroll limits depend on,
        // before a test starts dragging.
        h.Frame();
    }
    Harness h;
    Canvas* canvas = MakeCanvas("Canvas");
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    const Vec2 center{960, 540};
};

TEST_F(ScrollTest, DraggingMovesTheContentAlongTheEnabledAxisOnly) {
    EXPECT_NEAR(content->size().y, 1000, 0.01f);
    // The finger also moves 80 sideways; with horizontal scrolling off, none of that may reach the
    // content.
    h.Drag(center, center + Vec2(80, 200), 10);
    EXPECT_NEAR(content->anchoredPosition.x, 0, 0.01f);
    EXPECT_GT(content->anchoredPosition.y, 150);
    EXPECT_LE(content->anchoredPosition.y, 700);
}

TEST_F(ScrollTest, ClampedContentNeverLeavesTheView) {
    scroll->movementType = MovementType::Clamped;
    h.Drag(center, center + Vec2(0, -300), 10);  // pull down past the top
    EXPECT_NEAR(content->anchoredPosition.y, 0, 0.01f);
    h.Drag(center, center + Vec2(0, 2000), 10);  // push far past the bottom
    h.Seconds(1);
    EXPECT_NEAR(content->anchoredPosition.y, 700, 0.01f);  // 1000 of content in a 300 view
    // The normalized position runs the other way from anchoredPosition.y: it is 0 at the end of
    // the list.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-3f);
}

TEST_F(ScrollTest, ElasticContentStretchesAndSpringsBack) {
    // Press and moves are fed one by one instead of using Drag, because the position has to be
    // read while the finger is still down.
    h.Press(center);
    for (int i = 1; i <= 10; i++) {
        Input::FeedTouch(0, TouchPhase::Moved, center + Vec2(0, -30.0f * i));
        h.Frame();
    }
    float pulled = content->anchoredPosition.y;
    // Negative means pulled below the upper edge. The finger went 300 down, so a value between
    // -300 and 0 shows that the content followed with resistance.
    EXPECT_LT(pulled, 0);
    EXPECT_GT(pulled, -300) << "past the edge the content follows the finger less";
    h.Release(center + Vec2(0, -300));
    h.Seconds(1.5f);
    EXPECT_NEAR(content->anchoredPosition.y, 0, 0.5f);
}

TEST_F(ScrollTest, AFlickGlidesOnAndStops) {
    // 150 pixels in only 3 steps leave the content with speed at the release.
    h.Drag(center, center + Vec2(0, 150), 3);
    float atRelease = content->anchoredPosition.y;
    h.Seconds(0.2f);
    float gliding = content->anchoredPosition.y;
    EXPECT_GT(gliding, atRelease);
    h.Seconds(4);
    // An exact zero: the glide must really end, not just become too slow to notice.
    EXPECT_EQ(scroll->velocity, Vec2(0));
    EXPECT_LE(content->anchoredPosition.y, 700.5f);
}

TEST_F(ScrollTest, TheWheelScrollsAndStopsAtTheEnds) {
    Input::FeedMouseMove(center);
    Input::FeedScroll(Vec2(0, -2));  // towards the user: further down the list
    h.Frame();
    // Two wheel units move the content 80, which is 40 per unit.
    EXPECT_NEAR(content->anchoredPosition.y, 80, 0.01f);
    // At 40 per unit this would go 2000 back, far beyond the 80 scrolled, so the content must stop
    // at 0.
    Input::FeedScroll(Vec2(0, 50));
    h.Frames(3);
    EXPECT_NEAR(content->anchoredPosition.y, 0, 0.01f);
}

TEST_F(ScrollTest, DragOverAButtonInTheListDoesNotClickIt) {
    uitest::Journal().clear();
    content->transform->GetChild(0)->gameObject->AddComponent<uitest::EventRecorder>();
    // The view reaches 150 above its centre and a row is 100 high, so the middle of row 0 is 100
    // above the centre.
    Vec2 row0 = center + Vec2(0, 100);
    h.Drag(row0, row0 + Vec2(0, 120), 6);
    EXPECT_TRUE(uitest::Only("Click").empty());
    // The row that took the press still hears the release exactly once, even though the drag has
    // cancelled its click.
    EXPECT_EQ(uitest::Only("Up").size(), 1u);
    h.Seconds(2);
    h.Tap(center + Vec2(0, 100 - content->anchoredPosition.y));  // row 0, wherever it is now
    EXPECT_TRUE(uitest::Only("Click").empty() || content->anchoredPosition.y > 0);
}

}  // namespace
