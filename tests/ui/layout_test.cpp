// Canvas scaling, anchors and pivots, layout groups and fitters.
#include <gtest/gtest.h>

#include "engine/render/Screen.h"
#include "engine/scene/Transform.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "tests/ui/UiTestSupport.h"

using namespace eng;
using uitest::MakeCanvas;
using uitest::MakeRect;
using uitest::RectSpec;

namespace {

// Coordinates have their origin at the bottom left, so y is the lower edge. The tolerance absorbs
// float rounding from scaling, and the text tells which rectangle failed.
void ExpectRect(const Rect& r, float x, float y, float w, float h, const std::string& what) {
    EXPECT_NEAR(r.x, x, 0.01f) << what;
    EXPECT_NEAR(r.y, y, 0.01f) << what;
    EXPECT_NEAR(r.width, w, 0.01f) << what;
    EXPECT_NEAR(r.height, h, 0.01f) << what;
}

// The two scales come from the ratios w / 1920 and h / 1080. Expand takes the smaller one, and a
// match of 0.5 takes the square root of their product. For 1440x1080 the ratios are 0.75 and 1,
// giving 0.75 and 0.866; for 2340x1080 they are 1.21875 and 1, giving 1 and 1.104.
struct ScreenCase {
    int w, h;
    float expandScale;  // Expand keeps the whole 1920x1080 area visible
    float halfMatchScale;
};

class LayoutAtScreenSize : public ::testing::TestWithParam<ScreenCase> {
protected:
    // The screen size is set while the fixture is built, before a test body makes its canvas, so
    // the first scale is already the right one.
    Harness h{HarnessOptions{.screenWidth = GetParam().w, .screenHeight = GetParam().h}};
};

TEST_P(LayoutAtScreenSize, AnchorsAndPivotsPlaceElementsOnScreen) {
    const ScreenCase& sc = GetParam();
    Canvas* canvas = MakeCanvas("Canvas");
    Transform* root = canvas->transform;
    float s = sc.expandScale;
    EXPECT_NEAR(canvas->scaleFactor(), s, 1e-4f);

    // Corner button: anchored and pivoted at the top right, 20 units in.
    auto* corner = MakeRect("Corner", root, {.anchorMin = {1, 1}, .anchorMax = {1, 1}, .pos = {-20, -20}, .size = {100, 50}, .pivot = {1, 1}});
    // Full-screen panel with a 10 unit margin.
    auto* panel = MakeRect("Panel", root, {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .pos = {0, 0}, .size = {-20, -20}});
    // A child pivoted at its bottom left, at the panel's centre.
    auto* child = MakeRect("Child", panel->transform, {.pos = {0, 0}, .size = {200, 100}, .pivot = {0, 0}});
    // Bottom strip: stretched horizontally, 80 high, at the bottom.
    auto* strip = MakeRect("Strip", root, {.anchorMin = {0, 0}, .anchorMax = {1, 0}, .pos = {0, 0}, .size = {0, 80}, .pivot = {0.5f, 0}});
    // The rectangles are read after a frame, once the layout has run with the whole tree in place.
    h.Frame();

    float W = static_cast<float>(sc.w), H = static_cast<float>(sc.h);
    // Sizes and margins are in canvas units, so each is multiplied by the scale. At 1440x1080 the
    // left edge is 1440 - 15 - 75 = 1350 and the lower edge is 1080 - 15 - 37.5 = 1027.5.
    ExpectRect(corner->WorldRect(), W - 20 * s - 100 * s, H - 20 * s - 50 * s, 100 * s, 50 * s, "corner");
    // On stretched anchors the size is added to the anchored span: -20 with a centred pivot takes
    // 10 units off each side.
    ExpectRect(panel->WorldRect(), 10 * s, 10 * s, W - 20 * s, H - 20 * s, "panel");
    // The pivot is the lower left corner, so that corner, not the child's middle, lies on the
    // panel's centre.
    ExpectRect(child->WorldRect(), W / 2, H / 2, 200 * s, 100 * s, "child");
    ExpectRect(strip->WorldRect(), 0, 0, W, 80 * s, "strip");
    // Every reference-area element stays on screen.
    Rect c = corner->WorldRect();
    EXPECT_GE(c.x, 0);
    EXPECT_LE(c.xMax(), W + 0.01f);
}

TEST_P(LayoutAtScreenSize, MatchWidthOrHeightBlendsTheTwoRatios) {
    Canvas* canvas = MakeCanvas("Canvas", 0, ScreenMatchMode::MatchWidthOrHeight, 0.5f);
    EXPECT_NEAR(canvas->scaleFactor(), GetParam().halfMatchScale, 1e-3f);
    // The canvas size is the screen size divided by the scale: 1440x1080 at 0.866 gives about
    // 1663x1247 units, and multiplying back must return the screen.
    Vec2 size = canvas->CanvasSize();
    EXPECT_NEAR(size.x * canvas->scaleFactor(), GetParam().w, 0.01f);
    EXPECT_NEAR(size.y * canvas->scaleFactor(), GetParam().h, 0.01f);
}

// The last argument names the cases by size, such as 1440x1080, so a failure shows which screen it
// was.
INSTANTIATE_TEST_SUITE_P(Screens, LayoutAtScreenSize,
                         ::testing::Values(ScreenCase{1920, 1080, 1.0f, 1.0f},
                                           ScreenCase{1440, 1080, 0.75f, 0.8660254f},     // 4:3
                                           ScreenCase{2340, 1080, 1.0f, 1.1039701f}),    // 19.5:9
                         [](const auto& info) { return std::to_string(info.param.w) + "x" + std::to_string(info.param.h); });

class LayoutTest : public ::testing::Test {
protected:
    // Has to come before canvas, since members are built in this order and the canvas needs the
    // harness in place. The expected numbers below assume its default screen of 1920x1080.
    Harness h;
    Canvas* canvas = MakeCanvas("Canvas");
};

TEST_F(LayoutTest, CanvasFollowsAScreenResize) {
    auto* corner = MakeRect("Corner", canvas->transform, {.anchorMin = {1, 0}, .anchorMax = {1, 0}, .size = {100, 100}, .pivot = {1, 0}});
    h.Frame();
    EXPECT_NEAR(corner->WorldRect().xMax(), 1920, 0.01f);
    // The new width gives a scale of 1440 / 1920 = 0.75, so the button stays on the right edge,
    // now at 1440, and its 100 units become 75 pixels.
    Screen::SetSize(1440, 1080);
    h.Frame();
    EXPECT_NEAR(corner->WorldRect().xMax(), 1440, 0.01f);
    EXPECT_NEAR(corner->WorldRect().width, 75, 0.01f);
}

TEST_F(LayoutTest, OffsetsAndSizeDeltaDescribeTheSameRectangle) {
    auto* rt = MakeRect("R", canvas->transform, {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .pos = {0, 0}, .size = {0, 0}});
    // Offsets are measured from the anchors to the lower left and upper right corners. On a full
    // stretch they leave 1920 - 10 - 30 = 1880 by 1080 - 20 - 40 = 1020.
    rt->SetOffsetMin(Vec2(10, 20));
    rt->SetOffsetMax(Vec2(-30, -40));
    EXPECT_EQ(rt->offsetMin(), Vec2(10, 20));
    EXPECT_EQ(rt->offsetMax(), Vec2(-30, -40));
    EXPECT_EQ(rt->size(), Vec2(1920 - 40, 1080 - 60));
    h.Frame();
    ExpectRect(rt->WorldRect(), 10, 20, 1880, 1020, "offsets");
}

TEST_F(LayoutTest, MovingTheTransformDirectlyIsKept) {
    auto* rt = MakeRect("Moved", canvas->transform, {.size = {50, 50}});
    h.Frame();
    // This goes past the anchored position. The next layout has to take the move over into
    // anchoredPosition, 100 - 960 = -860, and not put the element back; the frames that follow
    // would reveal that.
    rt->transform->SetPosition(Vec3(100, 200, 0));
    h.Frames(2);
    EXPECT_NEAR(rt->transform->position().x, 100, 0.01f);
    EXPECT_NEAR(rt->transform->position().y, 200, 0.01f);
    EXPECT_NEAR(rt->anchoredPosition.x, 100 - 960, 0.01f);
}

TEST_F(LayoutTest, VerticalGroupWithFitterStacksChildrenAndSizesItself) {
    // Anchored and pivoted at the top edge, so the content grows downwards when the fitter changes
    // its height and the first row stays put.
    auto* content = MakeRect("Content", canvas->transform, {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pos = {0, 0}, .size = {0, 0}, .pivot = {0.5f, 1}});
    auto* group = content->gameObject->AddComponent<VerticalLayoutGroup>();
    group->padding = {.left = 0, .right = 0, .top = 5, .bottom = 5};
    group->spacing = 10;
    // Keeps the rows at their preferred 50 instead of letting them share spare height.
    group->childForceExpandHeight = false;
    auto* fitter = content->gameObject->AddComponent<ContentSizeFitter>();
    fitter->verticalFit = FitMode::PreferredSize;
    std::vector<RectTransform*> rows;
    for (int i = 0; i < 3; i++) {
        rows.push_back(MakeRect("Row" + std::to_string(i), content->transform));
        rows.back()->gameObject->AddComponent<LayoutElement>()->preferredHeight = 50;
    }
    h.Frame();
    // Top padding, three rows, two gaps and bottom padding: 5 + 150 + 20 + 5 = 180.
    EXPECT_NEAR(content->size().y, 5 + 3 * 50 + 2 * 10 + 5, 0.01f);
    for (int i = 0; i < 3; i++) {
        Rect r = rows[i]->WorldRect();
        // One row and one gap make a step of 60, so the upper edges are at 1075, 1015 and 955.
        EXPECT_NEAR(r.yMax(), 1080 - 5 - i * 60, 0.01f) << i;
        EXPECT_NEAR(r.width, 1920, 0.01f) << "rows fill the width";
    }
    // A row switched off leaves no gap.
    rows[1]->gameObject->SetActive(false);
    h.Frame();
    // The last row moves up into the second place, 1015, and the height drops by one row and one
    // gap to 120.
    EXPECT_NEAR(rows[2]->WorldRect().yMax(), 1080 - 5 - 60, 0.01f);
    EXPECT_NEAR(content->size().y, 5 + 2 * 50 + 10 + 5, 0.01f);
}

TEST_F(LayoutTest, HorizontalGroupSharesTheWidthAndAlignsUncontrolledChildren) {
    // With the pivot at the lower left, the row starts at the canvas centre (960, 540), which is
    // the base of the numbers below.
    auto* row = MakeRect("Row", canvas->transform, {.size = {300, 100}, .pivot = {0, 0}});
    auto* group = row->gameObject->AddComponent<HorizontalLayoutGroup>();
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 3; i++) cells.push_back(MakeRect("C" + std::to_string(i), row->transform, {.size = {40, 40}}));
    h.Frame();
    // By default the group controls and expands its children: 300 / 3 = 100 wide and the full 100
    // high, whatever size they were made with.
    for (int i = 0; i < 3; i++) ExpectRect(cells[i]->WorldRect(), 960 + 100.0f * i, 540, 100, 100, "expanded");

    group->childControlWidth = group->childControlHeight = false;
    group->childForceExpandWidth = group->childForceExpandHeight = false;
    group->spacing = 10;
    // The middle row of this anchor also centres vertically: (100 - 40) / 2 = 30 above the lower
    // edge. Each cell then steps by 40 + 10 = 50.
    group->childAlignment = TextAnchor::MiddleCenter;
    // The first frame has stretched the cells to 100x100, so the 40x40 they were made with must be
    // set again.
    for (auto* c : cells) c->sizeDelta = Vec2(40, 40);  // uncontrolled children keep the size they have
    h.Frame();
    // 3 * 40 + 2 * 10 = 140 wide, centred in 300: starts at 80; vertically centred.
    for (int i = 0; i < 3; i++) ExpectRect(cells[i]->WorldRect(), 960 + 80 + 50.0f * i, 540 + 30, 40, 40, "centred");
}

TEST_F(LayoutTest, GridPlacesCellsRowByRow) {
    auto* grid = MakeRect("Grid", canvas->transform, {.size = {400, 400}, .pivot = {0, 1}});
    auto* g = grid->gameObject->AddComponent<GridLayoutGroup>();
    g->cellSize = Vec2(100, 100);
    g->spacing = Vec2(10, 10);
    // The 400 wide grid would hold three cells of 100 with their gaps, 320 in total, so it is the
    // fixed count that forces the break after two.
    g->constraint = GridConstraint::FixedColumnCount;
    g->constraintCount = 2;
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; i++) cells.push_back(MakeRect("G" + std::to_string(i), grid->transform));
    h.Frame();
    // The grid hangs from its upper left corner at (960, 540). Cell 1 is one step of 110 to the
    // right, and its lower edge is one cell height down.
    ExpectRect(cells[1]->WorldRect(), 960 + 110, 540 - 100, 100, 100, "second in the first row");
    // Cell 4 with two columns is row 4 / 2 = 2, column 0. Its upper edge is 2 * 110 = 220 down and
    // its lower edge 320.
    ExpectRect(cells[4]->WorldRect(), 960, 540 - 320, 100, 100, "first in the third row");
}

TEST_F(LayoutTest, FitterSizesATextToItsPreferredWidth) {
    auto* rt = MakeRect("Label", canvas->transform, {.size = {10, 10}});
    auto* text = rt->gameObject->AddComponent<Text>();
    text->fontSize = 40;
    text->text = "Démarrer";
    auto* fitter = rt->gameObject->AddComponent<ContentSizeFitter>();
    fitter->horizontalFit = FitMode::PreferredSize;
    fitter->verticalFit = FitMode::PreferredSize;
    h.Frame();
    Vec2 size = rt->size();
    // Ranges instead of exact numbers, since the size depends on the font's metrics. They still
    // rule out the 10x10 it started with.
    EXPECT_GT(size.x, 100);
    EXPECT_LT(size.x, 260);
    EXPECT_GT(size.y, 40);
    EXPECT_LT(size.y, 70);
    // The fitted width must be enough for the text itself, or the word would wrap.
    EXPECT_EQ(text->layout().lineCount, 1);
}

}  // namespace
