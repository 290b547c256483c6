// A canvas with every kind of element, read from a scene file, used and drawn. With a GL
// context (off-screen) it is also rendered to <build>/ui_showcase.png to look at.
#include <gtest/gtest.h>

#include "engine/asset/Resources.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/serialize/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/UiSystem.h"
#include "tests/ui/UiTestSupport.h"

using namespace eng;

namespace {

class ShowcaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        Resources::SetRoots({std::string(ROOMLOCK_TEST_FIXTURES) + "/ui", ROOMLOCK_ASSET_DIR, ROOMLOCK_GEN_ASSET_DIR});
        Resources::ClearCache();
    }
    void TearDown() override {
        Resources::SetRoots({ROOMLOCK_ASSET_DIR, ROOMLOCK_GEN_ASSET_DIR});
        Resources::ClearCache();
    }
    Harness h{HarnessOptions{.screenWidth = 1280, .screenHeight = 720}};
};

TEST_F(ShowcaseTest, EveryElementKindLoadsFromASceneAndDraws) {
    uitest::LogCapture log;
    ASSERT_TRUE(SceneManager::LoadScene("ui_showcase"));
    h.Frames(2);
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();

    GameObject* input = GameObject::Find("Input");
    ASSERT_TRUE(input);
    auto* field = input->GetComponent<InputField>();
    ASSERT_TRUE(field && field->textComponent);
    // The field's centre on screen: its world corners.
    auto* rt = RectTransform::Find(input);
    h.Tap(rt->WorldRect().center());
    ASSERT_TRUE(field->isFocused());
    Input::FeedText("Jeanne 名前");
    h.Frame();
    EXPECT_EQ(field->text(), "Jeanne 名前");

    auto* scroll = GameObject::Find("ScrollView")->GetComponent<ScrollRect>();
    ASSERT_TRUE(scroll && scroll->content);
    EXPECT_NEAR(scroll->content->size().y, 8 * 56 + 7 * 6, 0.5f);

    auto* best = GameObject::Find("Faded")->transform()->Find("Text")->gameObject->GetComponent<Text>();
    EXPECT_LT(best->renderedFontSize(), 40) << "best fit shrank the long sentence";

    UiDrawList list;
    UiSystem::BuildDrawList(list);
    EXPECT_GT(list.vertices.size(), 400u);

    if (!InitOffscreenGl(1280, 720)) GTEST_SKIP() << "no off-screen GL here; the picture is not made";
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(RenderToPixels(1280, 720, rgba));
    std::string file = std::string(ROOMLOCK_BUILD_DIR) + "/ui_showcase.png";
    EXPECT_TRUE(SaveScreenshot(file));
    // The title is white text on the dark background: some bright pixels near the top middle.
    int bright = 0;
    for (int y = 30; y < 90; y++)
        for (int x = 300; x < 980; x++) {
            const uint8_t* p = &rgba[(static_cast<size_t>(y) * 1280 + x) * 4];
            if (p[0] > 200 && p[1] > 200 && p[2] > 200) bright++;
        }
    EXPECT_GT(bright, 500);
    ShutdownOffscreenGl();
}

}  // namespace
