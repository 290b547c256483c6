// UI tweens: colours and fades of graphics and groups, and the typed reveal of rich text.
#include <gtest/gtest.h>

#include "engine/base/Utf.h"
#include "engine/text/RichText.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Ease.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "tests/ui/UiTestSupport.h"

using namespace eng;

namespace {

// Runs tweens on live UI objects by stepping the harness, then compares colours, alpha and label
// text with the expected values. Every test gets its own canvas and label, and the tweens advance
// only while h runs frames.
class UiTweenTest : public ::testing::Test {
protected:
    Harness h;
    Canvas* canvas = uitest::MakeCanvas("Canvas");
    Text* label = uitest::MakeRect("Label", canvas->transform, {.size = {800, 200}})->gameObject->AddComponent<Text>();
};

TEST_F(UiTweenTest, ColourAndAlphaReachTheirEnds) {
    Image* img = uitest::MakeImage("Mask", canvas->transform);
    auto* group = img->gameObject->AddComponent<CanvasGroup>();
    img->color = Color(1, 1, 1, 0);
    tween::DOFade(img, 1, 0.5f);
    tween::DOFade(group, 0.25f, 0.5f);
    tween::DOColor(label, Color(1, 0, 0, 1), 0.5f);
    h.Seconds(0.25f);
    // Half the time has passed. The bounds are wide because no ease is set here.
    EXPECT_GT(img->color.a, 0.3f);
    EXPECT_LT(img->color.a, 1);
    // 0.25 + 0.3 s is past the 0.5 s duration, so all three tweens have ended.
    h.Seconds(0.3f);
    EXPECT_FLOAT_EQ(img->color.a, 1);
    EXPECT_FLOAT_EQ(group->alpha, 0.25f);
    EXPECT_EQ(label->color, Color(1, 0, 0, 1));
    uitest::LogCapture log;
    // The cast selects the Graphic overload. A null target still returns a handle, but an inactive
    // one.
    auto dead = tween::DOFade(static_cast<Graphic*>(nullptr), 1, 1);
    EXPECT_FALSE(dead->IsActive());
    EXPECT_EQ(log.errors.size(), 1u);
}

TEST_F(UiTweenTest, RevealTypesRichTextWithoutEverShowingATag) {
    const std::string line = "\xC2\xA0\xC2\xA0The <color=#ffcc00>brass <b>key</b></color> fits <size=40>here</size>.";
    size_t visible = richtext::VisibleLength(line);
    label->text = "";
    auto t = tween::DOText(label, line, 2.0f);
    // Linear easing ties the character count directly to time, which the half-way check needs.
    t->SetEase(Ease::Linear);
    size_t shownBefore = 0;
    // 130 frames go past the 120 that two seconds take.
    for (int frame = 0; frame < 130; frame++) {
        h.Frame();
        std::vector<RichChar> chars;
        ASSERT_TRUE(richtext::Parse(label->text, chars)) << "well-formed at frame " << frame << ": " << label->text;
        std::string shown = richtext::Strip(label->text);
        ASSERT_EQ(shown.find('<'), std::string::npos) << shown;
        ASSERT_GE(chars.size(), shownBefore);
        shownBefore = chars.size();
        // Frame 59 is the sixtieth step. Of 26 visible characters 13 are due, and 12 to 14 pass.
        if (frame == 59) {
            EXPECT_NEAR(static_cast<double>(chars.size()), visible / 2.0, 1.5) << "half way after 1 s";
        }
    }
    EXPECT_EQ(label->text, line);
    EXPECT_FALSE(t->IsActive());
}

TEST_F(UiTweenTest, ARevealStopsWithItsLabel) {
    auto t = tween::DOText(label, "forty characters of text for two seconds", 2.0f);
    h.Seconds(0.5f);
    // The label dies a quarter of the way in, so the tween must end without writing to it.
    DestroyImmediate(label->gameObject);
    h.Frames(2);
    EXPECT_FALSE(t->IsActive());
}

}  // namespace
