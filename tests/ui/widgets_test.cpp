// Sprite atlases, images, raw images, canvas groups and the draw list; the input field.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/asset/Resources.h"
#include "engine/base/Utf.h"
#include "engine/input/Input.h"
#include "engine/render/Texture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "tests/ui/UiTestSupport.h"

using namespace eng;
using uitest::MakeCanvas;
using uitest::MakeImage;
using uitest::MakeRect;

namespace {

// Builds small widget trees on one canvas, runs a frame and checks either the draw list's vertices
// and commands or the input field's text and callbacks. SetUp puts the test fixtures in front of
// the normal asset roots, and TearDown restores the roots. The resource cache is cleared both
// times, because an asset cached under one set of roots could otherwise be returned under the
// other. Expected positions follow from the canvas centre at (960, 540).
class WidgetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Resources::SetRoots({std::string(ROOMLOCK_TEST_FIXTURES) + "/ui", ROOMLOCK_ASSET_DIR, ROOMLOCK_GEN_ASSET_DIR});
        Resources::ClearCache();
    }
    void TearDown() override {
        Resources::SetRoots({ROOMLOCK_ASSET_DIR, ROOMLOCK_GEN_ASSET_DIR});
        Resources::ClearCache();
    }
    Harness h;
    Canvas* canvas = MakeCanvas("Canvas");
};

TEST_F(WidgetsTest, AtlasSpritesLoadByPathAndAMissingNameLogsOnce) {
    uitest::LogCapture log;
    auto atlas = Resources::Load<SpriteAtlas>("Atlases/TestUi");
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->spriteCount(), 2u);
    auto panel = atlas->GetSprite("panel");
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->pixelSize(), Vec2(32, 32));
    EXPECT_EQ(panel->border, Vec4(8, 8, 8, 8));
    // A sprite's path is its atlas path plus its name, and both ways of asking give the same
    // object.
    EXPECT_EQ(Resources::Load<Sprite>("Atlases/TestUi/dot"), atlas->GetSprite("dot"));

    EXPECT_FALSE(atlas->GetSprite("nothing"));
    EXPECT_FALSE(atlas->GetSprite("nothing"));
    EXPECT_FALSE(Resources::Load<Sprite>("Atlases/TestUi/nothing"));
    // Three lookups fail but only two errors appear: the second GetSprite for the same name adds
    // none.
    EXPECT_EQ(log.CountErrors("nothing"), 2) << "once by the atlas, once by the resource cache";
    EXPECT_FALSE(Resources::Load<SpriteAtlas>("Atlases/Absent"));
    EXPECT_FALSE(Resources::Load<Sprite>("Atlases/Absent/x"));
}

TEST_F(WidgetsTest, SlicedImageKeepsItsBordersAndSimpleFillsTheRect) {
    auto sprite = Resources::Load<Sprite>("Atlases/TestUi/panel");
    ASSERT_TRUE(sprite);
    // With the pivot at its bottom left, the rectangle starts at the canvas centre and runs to
    // (1260, 640).
    Image* img = MakeImage("Panel", canvas->transform, {.size = {300, 100}, .pivot = {0, 0}});
    img->sprite = sprite;
    img->type = ImageType::Sliced;
    h.Frame();
    UiDrawList list;
    UiSystem::BuildDrawList(list);
    // Three columns by three rows of patches, four vertices each.
    ASSERT_EQ(list.vertices.size(), 9u * 4);
    EXPECT_EQ(list.vertices[0].pos, Vec2(960, 540));
    // Vertex 0 is a patch's lower left corner and vertex 2 the opposite one, so their distance is
    // the border size.
    EXPECT_EQ(list.vertices[2].pos, Vec2(968, 548)) << "the corner keeps its 8 pixels";
    // Patch 8 is the last, and its vertex 2 is the far corner of the whole rectangle.
    EXPECT_EQ(list.vertices[4 * 8 + 2].pos, Vec2(1260, 640));
    ASSERT_EQ(list.cmds.size(), 1u);
    EXPECT_EQ(list.cmds[0].texture, sprite->texture);
    img->fillCenter = false;
    UiSystem::BuildDrawList(list);
    // Only the middle patch is left out.
    EXPECT_EQ(list.vertices.size(), 8u * 4);

    img->type = ImageType::Filled;
    img->fillAmount = 0.25f;
    UiSystem::BuildDrawList(list);
    ASSERT_EQ(list.vertices.size(), 4u);
    // A quarter of 300 is 75. Filled ignores the borders and draws a single quad at full height.
    EXPECT_EQ(list.vertices[2].pos, Vec2(960 + 75, 640));

    // A square sprite kept square in a wide rectangle, placed by the pivot (bottom left).
    img->type = ImageType::Simple;
    img->preserveAspect = true;
    UiSystem::BuildDrawList(list);
    ASSERT_EQ(list.vertices.size(), 4u);
    EXPECT_EQ(list.vertices[0].pos, Vec2(960, 540));
    // The 32 by 32 sprite grows to the smaller side, 100, and so ends at 960 + 100.
    EXPECT_EQ(list.vertices[2].pos, Vec2(1060, 640));
}

TEST_F(WidgetsTest, DrawListFollowsCanvasOrderGroupAlphaAndMasks) {
    Canvas* top = MakeCanvas("Top", 5);
    Image* high = MakeImage("High", top->transform, {.size = {10, 10}});
    high->color = Color(1, 0, 0, 1);
    Image* view = MakeImage("View", canvas->transform, {.size = {100, 100}});
    view->gameObject->AddComponent<RectMask2D>();
    view->gameObject->AddComponent<CanvasGroup>()->alpha = 0.5f;
    // Spans 175 to 225 from the centre, while the mask ends at 50.
    Image* inner = MakeImage("Inner", view->transform, {.pos = {200, 0}, .size = {50, 50}});  // clipped away
    Image* visible = MakeImage("Visible", view->transform, {.size = {50, 50}});
    visible->color = Color(0, 1, 0, 1);
    (void)inner;
    auto tex = Texture::White();
    MakeRect("Raw", canvas->transform, {.size = {20, 20}})->gameObject->AddComponent<RawImage>()->texture = tex;
    h.Frame();
    UiDrawList list;
    UiSystem::BuildDrawList(list);
    // View, Visible, Raw, then the higher canvas' High; Inner is culled by the mask.
    ASSERT_EQ(list.vertices.size(), 4u * 4);
    // The white image has alpha 1, so the group's 0.5 is what remains.
    EXPECT_FLOAT_EQ(list.vertices[0].color.a, 0.5f);
    // The group also halves the alpha of its children but leaves their colour alone.
    EXPECT_EQ(list.vertices[4].color, Color(0, 1, 0, 0.5f));
    // Vertex 12 starts the fourth quad. High lies outside the group and keeps full alpha.
    EXPECT_EQ(list.vertices[12].color, Color(1, 0, 0, 1));
    // A clipMax of -1 stands for no clipping.
    EXPECT_EQ(list.cmds.front().clipMax, IVec2(-1)) << "the mask's own image is not clipped";
    ASSERT_GE(list.cmds.size(), 3u);
    // The mask is 100 wide and high around (960, 540), which gives 910 to 1010 and 490 to 590.
    EXPECT_EQ(list.cmds[1].clipMin, IVec2(910, 490));
    EXPECT_EQ(list.cmds[1].clipMax, IVec2(1010, 590));
    EXPECT_EQ(list.cmds[2].texture, tex);
}

TEST_F(WidgetsTest, InputFieldTakesTypedTextUpToItsLimit) {
    Image* box = MakeImage("Input", canvas->transform, {.size = {400, 60}});
    auto* label = MakeRect("Text", box->transform, {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {-20, -10}})
                      ->gameObject->AddComponent<Text>();
    label->raycastTarget = false;
    auto* hint = MakeRect("Placeholder", box->transform, {.anchorMin = {0, 0}, .anchorMax = {1, 1}})->gameObject->AddComponent<Text>();
    hint->text = "Your name";
    auto* field = box->gameObject->AddComponent<InputField>();
    field->textComponent = label;
    field->placeholder = hint;
    // The limit counts characters, not bytes: the five accepted below take nine bytes.
    field->characterLimit = 5;
    std::vector<std::string> changes, ends;
    field->onValueChanged = [&](const std::string& s) { changes.push_back(s); };
    field->onEndEdit = [&](const std::string& s) { ends.push_back(s); };
    h.Frame();
    EXPECT_TRUE(hint->gameObject->IsActiveSelf());
    EXPECT_FALSE(InputField::IsAnyFocused());

    h.Tap(Vec2(960, 540));
    EXPECT_TRUE(field->isFocused());
    EXPECT_TRUE(InputField::IsAnyFocused());
    // Two Chinese characters, the space, o and k make five, so the exclamation mark no longer
    // fits.
    Input::FeedText("开始\x01 ok!");  // a control character is dropped; the limit cuts the rest
    h.Frame();
    EXPECT_EQ(field->text(), "开始 ok");
    EXPECT_EQ(label->text, "开始 ok");
    // The key is held for one frame and released in the next, which must delete exactly one
    // character.
    Input::FeedKey(Key::Backspace, true);
    h.Frame();
    Input::FeedKey(Key::Backspace, false);
    h.Frame();
    EXPECT_EQ(field->text(), "开始 o");
    // Four characters are in the field, so the limit leaves room and only the check of the bytes
    // matters.
    Input::FeedText("\xFF");  // invalid UTF-8 never gets in broken
    h.Frame();
    EXPECT_TRUE(utf::IsValid(field->text()));
    h.Tap(Vec2(100, 100));  // elsewhere: the edit ends
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(InputField::IsAnyFocused());
    // Losing focus reports the final text once.
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0], field->text());
    // One batch of typed text is reported after filtering and cutting, not character by character.
    EXPECT_EQ(changes.front(), "开始 ok");
}

}  // namespace
