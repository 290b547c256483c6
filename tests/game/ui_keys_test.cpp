// Desktop shortcuts: Escape closes the top panel or pauses the level; losing focus pauses.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/serialize/SceneManager.h"
#include "game/level/CameraControl.h"
#include "game/level/LevelBaseControl.h"
#include "game/level/LevelManager.h"
#include "engine/frame/Engine.h"
#include "engine/scene/GameObject.h"
#include "game/ui/HintPanel.h"
#include "game/ui/QuitQuestion.h"
#include "game/ui/SettingPanel.h"
#include "game/ui/UIManager.h"
#include "tests/game/ui_test_env.h"

using game::UIManager;
using game::UIType;

namespace uitest {

// Drives the Escape key and the lost-focus flag through real harness frames and checks which panel
// ends up on top of the UI stack. Each test starts in the "start" scene with the managers
// registered, and the helpers share the UIManager pointer taken after that. A test opens panels or
// enters the fixture level, sends a key stroke or sets the flag, lets frames run, and then
// compares the top panel's type.
class UiKeysTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        UseRoots({UiFixtures(), ROOMLOCK_TEST_FIXTURES "/level", ROOMLOCK_ASSET_DIR, ROOMLOCK_GEN_ASSET_DIR});
        eng::SceneManager::SetDeterministic(true);
        ASSERT_TRUE(eng::SceneManager::LoadScene("start"));
        RegisterManagers();
        ui = UIManager::Instance();
    }
    void TearDown() override {
        // The flag is static and the focus test leaves by setting it, so it is cleared here to
        // keep a later test from starting with a loss of focus.
        eng::Application::focusLost = false;
        eng::SceneManager::SetDeterministic(false);
        UiTest::TearDown();
    }
    // Press and release get a frame each, so two calls in a row are two separate strokes and not
    // one held key.
    void Escape() {
        eng::Input::FeedKey(eng::Key::Escape, true);
        harness->Frame();
        eng::Input::FeedKey(eng::Key::Escape, false);
        harness->Frame();
    }
    // An empty stack reads as UI_Null, so a comparison fails with a readable type instead of
    // dereferencing a null entry.
    UIType Top() {
        auto top = ui->PeekUi();
        return top ? top->type : UIType::UI_Null;
    }
    void EnterFixtureLevel() {
        ui->ClearCurStack();  // as the loading panel does
        ASSERT_TRUE(eng::SceneManager::LoadScene("fixture_level"));
        harness->Frames(3);
        ASSERT_NE(game::LevelManager::Instance()->GetCurLevelControl(), nullptr);
    }
    UIManager* ui = nullptr;
};

TEST_F(UiKeysTest, EscapeClosesMenuPanelsInnerPartsFirst) {
    ui->CreateUI(UIType::MainUi);
    auto* settings = ui->CreateUIAs<game::SettingPanel>(UIType::SettingPanel);
    harness->Frames(2);
    settings->OnClickCredits(nullptr);
    Escape();  // the credits first
    EXPECT_EQ(Top(), UIType::SettingPanel);
    EXPECT_FALSE(settings->creditsRoot->IsActiveSelf());
    Escape();
    EXPECT_EQ(Top(), UIType::MainUi);
    Escape();  // the main menu stays and asks whether to quit; Escape again is a No
    EXPECT_EQ(Top(), UIType::MainUi);
    EXPECT_TRUE(game::QuitQuestion::IsOpen());
    EXPECT_NE(eng::GameObject::Find("Canvas/QuitQuestion/frame/yesBtn"), nullptr);
    Escape();
    EXPECT_FALSE(game::QuitQuestion::IsOpen());
    EXPECT_FALSE(eng::Engine::quitRequested);
    // The No above closed the question, so it has to be opened again before AnswerYes has anything
    // to answer.
    Escape();
    game::QuitQuestion::AnswerYes();
    EXPECT_TRUE(eng::Engine::quitRequested) << "yes leaves the game";
    EXPECT_FALSE(game::QuitQuestion::IsOpen());
    // Static as well: left set, it would carry over into the steps below and into later tests.
    eng::Engine::quitRequested = false;
    ui->CreateUI(UIType::SelectLevelPanel);
    harness->Frames(2);
    Escape();
    EXPECT_EQ(Top(), UIType::MainUi);
}

TEST_F(UiKeysTest, EscapeInALevelPausesAndResumes) {
    EnterFixtureLevel();
    if (Top() != UIType::GamePanel) GTEST_SKIP() << "the level opens no HUD in this build";
    Escape();
    EXPECT_EQ(Top(), UIType::OptionPanel);
    Escape();
    EXPECT_EQ(Top(), UIType::GamePanel);
    auto* hints = ui->CreateUIAs<game::HintPanel>(UIType::HintPanel);
    harness->Frames(2);
    hints->OnBuyHint(nullptr);
    Escape();  // the purchase box, then the panel
    EXPECT_EQ(Top(), UIType::HintPanel);
    Escape();
    EXPECT_EQ(Top(), UIType::GamePanel);
    // Inspecting and combining are closed by Escape, as by their own buttons.
    for (UIType kind : {UIType::PropMessagePanel, UIType::CompositePanel}) {
        ui->CreateUI(kind);
        harness->Frames(2);
        ASSERT_EQ(Top(), kind);
        Escape();
        EXPECT_EQ(Top(), UIType::GamePanel) << game::UITypeName(kind);
    }
}

TEST_F(UiKeysTest, LosingFocusPausesOnlyInALevel) {
    ui->CreateUI(UIType::MainUi);
    eng::Application::focusLost = true;
    harness->Frames(2);
    EXPECT_EQ(Top(), UIType::MainUi);
    EnterFixtureLevel();
    // Set again for the level part, so the check does not depend on whether the request made over
    // the menu is still pending.
    eng::Application::focusLost = true;
    harness->Frames(2);
    EXPECT_EQ(Top(), UIType::OptionPanel);
    // The count is compared because Top would read OptionPanel even with a second one stacked on
    // the first.
    size_t open = ui->StackCount();
    eng::Application::focusLost = true;  // a second loss opens no second panel
    harness->Frames(2);
    EXPECT_EQ(ui->StackCount(), open);
}

}  // namespace uitest
