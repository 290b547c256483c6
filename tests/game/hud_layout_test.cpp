// Every panel of the HUD and the story at the four screen shapes we ship for, in every
// language, filled with the longest texts of the table: each label fits its box and every
// element stays on the screen. With ROOMLOCK_HUD_SNAPSHOTS=1 and an off-screen GL context the
// panels are also drawn to <build>/hud_layout/ for a look.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/Application.h"
#include "engine/render/Screen.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/DialogData.h"
#include "game/data/GamePropData.h"
#include "game/data/GamePropDatamanager.h"
#include "game/data/LanguageData.h"
#include "game/data/LanguageManager.h"
#include "game/data/UserDataManager.h"
#include "game/hud/CompletePanel.h"
#include "game/hud/GamePanel.h"
#include "game/level/LevelBaseControl.h"
#include "game/hud/PropMessagePanel.h"
#include "game/story/DialogPanel.h"
#include "game/story/GuidePanel.h"
#include "game/story/StartBgPanel.h"
#include "game/story/TypeWriterEffect.h"
#include "game/story/VideoPanel.h"
#include "game/ui/UIManager.h"
#include "tests/game/hud_env.h"

using namespace game;

namespace {

// Runs the game's HUD, story and dialog panels in one parameterised test, once for each screen
// shape. The fixture sets the screen size, and the test loads level 1 and goes through the
// languages in the same running game. For each language it opens a panel, runs frames so that the
// layout settles, checks it with ExpectLaidOut, may take a picture and closes it with CloseTop, so
// that the next block starts from the HUD again. The language is set before the texts are picked,
// since LongestKey searches the current language's records.
struct ScreenShape {
    int width, height;
};
// The ratios are 16:9, 19.5:9, 16:9 again at a smaller size, and 4:3. Each entry becomes a test of
// its own.
const ScreenShape SHAPES[] = {{1920, 1080}, {2340, 1080}, {1280, 720}, {1024, 768}};
// A language left out of this list is not checked; the test loops over it inside each shape.
const LanguageType LANGUAGES[] = {LanguageType::CHINESE, LanguageType::ENGLISH, LanguageType::TRADITIONCN,
                                  LanguageType::JAPAN, LanguageType::FRENCH, LanguageType::PORTUGUESE};

class HudLayoutTest : public hudtest::HudTest, public ::testing::WithParamInterface<ScreenShape> {
protected:
    void SetUp() override {
        HudTest::SetUp();
        // Set after the base set-up, so this is the last size chosen before the test opens its
        // panels.
        eng::Screen::SetSize(GetParam().width, GetParam().height);
    }
    void TearDown() override {
        // The size is set through a static call and would outlast this fixture, so the next test
        // gets 1920x1080 back.
        eng::Screen::SetSize(1920, 1080);
        HudTest::TearDown();
    }
    // The key of the longest text among the keys that start with prefix, in the current language.
    static std::string LongestKey(const std::string& prefix) {
        std::string best;
        size_t bestLen = 0;
        for (auto& rec : LanguageManager::Instance()->curLanguageData) {
            // rfind with position 0 matches at the start of the key and nowhere else.
            if (rec->key.rfind(prefix, 0) != 0) continue;
            size_t n = Lang(rec->key).size();
            // The strict comparison keeps the first of equally long texts. Without a match the
            // result is an empty key. Length is what size() counts, not the drawn width.
            if (n > bestLen) bestLen = n, best = rec->key;
        }
        return best;
    }
    // Every shown label of the panel fits, and every shown element lies on the screen.
    void ExpectLaidOut(const eng::Component* panel, const std::string& what) {
        // A null panel ends this helper and not the whole test, so the remaining panels are still
        // checked.
        ASSERT_NE(panel, nullptr) << what;
        const float w = static_cast<float>(GetParam().width), h = static_cast<float>(GetParam().height);
        for (eng::Text* t : panel->gameObject->GetComponentsInChildren<eng::Text>()) {
            EXPECT_TRUE(t->layout().fits) << what << ": \"" << t->gameObject->name << "\" spills: " << t->text;
        }
        for (eng::Graphic* g : panel->gameObject->GetComponentsInChildren<eng::Graphic>()) {
            // Labels under a mask are exempt from this screen check, but the loop above has
            // already tested that they fit their boxes.
            if (g->gameObject->GetComponentInParent<eng::RectMask2D>()) continue;  // scrolled, clipped
            eng::Rect r = g->rectTransform()->WorldRect();
            // One unit absorbs rounding: on a 1280 wide screen a right edge at 1281 passes and one
            // at 1281.5 fails.
            const float slack = 1;
            EXPECT_TRUE(r.x >= -slack && r.y >= -slack && r.x + r.width <= w + slack && r.y + r.height <= h + slack)
                << what << ": \"" << g->gameObject->name << "\" leaves the screen at " << r.x << "," << r.y << " "
                << r.width << "x" << r.height;
        }
    }
    void Snapshot(const std::string& name) {
        if (!gl) return;
        std::filesystem::path dir = std::filesystem::path(ROOMLOCK_BUILD_DIR) / "hud_layout";
        std::filesystem::create_directories(dir);
        std::vector<uint8_t> rgba;
        // The shape is part of the file name, so shapes do not overwrite each other. A failed
        // render writes no picture and does not fail the test.
        if (eng::RenderToPixels(GetParam().width, GetParam().height, rgba))
            eng::SaveScreenshot((dir / (name + "_" + std::to_string(GetParam().width) + "x" +
                                        std::to_string(GetParam().height) + ".png")).string());
    }
    template <class T>
    T* Open(UIType kind) {
        T* p = UIManager::Instance()->CreateUIAs<T>(kind);
        harness->Frames(2);
        return p;
    }
    void CloseTop() {
        UIManager::Instance()->PopUi();
        harness->Frame();
    }
    bool gl = false;
};

TEST_P(HudLayoutTest, EveryPanelFitsItsLongestTextsInEveryLanguage) {
    // The variable is tested for presence, not for its value. When it is unset the GL call is
    // skipped; when GL cannot start, gl stays false and the layout checks run without pictures.
    gl = std::getenv("ROOMLOCK_HUD_SNAPSHOTS") && eng::InitOffscreenGl(GetParam().width, GetParam().height);
    LoadLevel(1);
    // Six digits make the counter's label wide.
    UserDataManager::Instance()->SetCurEyeNum(999999);
    for (LanguageType lang : LANGUAGES) {
        LanguageManager::Instance()->SetCurLanguage(lang);
        const std::string l = LanguageTypeName(lang);

        // The HUD with a slot, the memorials and the longest dialog line typed out.
        level->GetGameProp(Prop(2));
        // Receiving the prop opens a panel over the HUD; closing it leaves the HUD on top for the
        // check.
        CloseTop();
        auto line = std::make_shared<DialogData>();
        line->languageKey = LongestKey("DIALOG_");
        line->atlasName = "UICommon";
        line->spriteName = "dialogBg";
        hud->TypeDialog({line});
        hud->RefreshMemorial(2);
        harness->Frame();
        // Completes the typing at once. The frame before lets the line begin, and the frame after
        // lays out the full text.
        hud->GetDialogPanel()->TypeWrite()->EndType();
        harness->Frame();
        ExpectLaidOut(hud, l + " GamePanel");
        Snapshot("GamePanel_" + l);
        hud->GetDialogPanel()->OnClickText(nullptr);

        // Inspection of the longest prop name, as a picture and as a model.
        auto name = std::make_shared<GamePropData>(*Prop(2));
        // The record is a copy, so the table's prop 2 keeps its own name for the next language.
        name->_nameKey = LongestKey("PROP_NAME_");
        for (bool model : {false, true}) {
            name->isShow3D = model;
            level->GetGameProp(name);
            harness->Frames(2);
            ExpectLaidOut(UIManager::Instance()->PeekUi()->uiBase.Get(), l + " PropMessagePanel");
            Snapshot(std::string(model ? "PropMessagePanel3D_" : "PropMessagePanel_") + l);
            CloseTop();
        }

        // Combination, completion, name entry.
        for (UIType kind : {UIType::CompositePanel, UIType::NamePanel}) {
            auto entry = UIManager::Instance()->CreateUI(kind);
            harness->Frames(2);
            // A panel that could not be created is passed on as null and reported by name instead
            // of being dereferenced.
            ExpectLaidOut(entry ? entry->uiBase.Get() : nullptr, l + " " + UITypeName(kind));
            Snapshot(std::string(UITypeName(kind)) + "_" + l);
            CloseTop();
        }
        level->curMemorialNum = 3;
        level->FinishLevel();
        // The top panel is read after this wait, which gives the completion time to appear and
        // settle.
        harness->Seconds(3.2f);
        ExpectLaidOut(UIManager::Instance()->PeekUi()->uiBase.Get(), l + " CompletePanel");
        Snapshot("CompletePanel_" + l);
        CloseTop();

        // The guide's every page.
        auto* guide = Open<GuidePanel>(UIType::GuidePanel);
        for (int page = 0; page < 5; page++) {
            ExpectLaidOut(guide, l + " GuidePanel page " + std::to_string(page));
            if (page == 1) Snapshot("GuidePanel_" + l);
            // Four clicks lead through five pages; the last page gets no click, so the guide is
            // still there for CloseTop.
            if (page < 4) guide->OnClickNextBtn(nullptr);
            harness->Frame();
        }
        CloseTop();

        // The longest story page, typed out.
        auto* story = UIManager::Instance()->CreateUIAs<StartBgPanel>(UIType::StartBgPanel);
        // Open is not used here because it runs two frames; this way the page has its text before
        // its first frame.
        story->SetData({LongestKey("STORY_BG_")}, nullptr);
        harness->Frame();
        story->TypeWrite()->EndType();
        harness->Frame();
        ExpectLaidOut(story, l + " StartBgPanel");
        Snapshot("StartBgPanel_" + l);
        CloseTop();

        // The longest subtitle.
        auto* video = UIManager::Instance()->CreateUIAs<VideoPanel>(UIType::VideoPanel);
        video->SetData(1, nullptr);
        harness->Frame();
        // The text goes straight into the label, so the test need not wait for the video to reach
        // a subtitle.
        video->SubTitleText()->text = Lang(LongestKey("SUBTITLE_"));
        harness->Frame();
        ExpectLaidOut(video, l + " VideoPanel");
        CloseTop();
    }
    if (gl) eng::ShutdownOffscreenGl();
}

// Names such as 2340x1080 satisfy the test library, which wants parameter names to be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Screens, HudLayoutTest, ::testing::ValuesIn(SHAPES), [](const auto& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
});

}  // namespace
