// The panel stack: one panel per kind, newest on top, canvas made on demand, fade mask.
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "game/ui/UIBase.h"
#include "game/ui/UIManager.h"
#include "tests/game/ui_test_env.h"

using game::UIManager;
using game::UIType;

namespace uitest {

// Tests the panel stack by itself: only UIManager is registered and no scene is loaded, so there
// is no canvas until a panel or mask needs one. Entries returned by CreateUI are kept by the tests
// to see what becomes of their panels.
class UiStackTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        UseRoots({UiFixtures("stack"), ROOMLOCK_ASSET_DIR});
        MakeManagerRoot();
        // Registration has to come before the instance is fetched.
        UIManager::RegistSingleton();
        ui = UIManager::Instance();
    }
    UIManager* ui = nullptr;
};

TEST_F(UiStackTest, OneKindOnceEvenBelowTheTop) {
    auto a = ui->CreateUI(UIType::NamePanel);
    auto b = ui->CreateUI(UIType::GuidePanel);
    ASSERT_TRUE(a && b);
    // The refused request gives null and does not raise the existing panel: the guide panel stays
    // on top and the count stays at 2.
    EXPECT_EQ(ui->CreateUI(UIType::NamePanel), nullptr);
    EXPECT_EQ(ui->StackCount(), 2u);
    EXPECT_EQ(ui->PeekUi(), b);
    EXPECT_EQ(ui->GetUiByType(UIType::NamePanel), a);
    EXPECT_TRUE(ui->Check(UIType::NamePanel));
    EXPECT_FALSE(ui->Check(UIType::VideoPanel));
    // The newest panel is the last child of the canvas, so it draws on top.
    eng::Transform* canvas = ui->canvas();
    EXPECT_EQ(canvas->GetChild(canvas->childCount() - 1), b->uiBase->transform);
}

TEST_F(UiStackTest, EmptyStackOperationsDoNothing) {
    EXPECT_EQ(ui->PeekUi(), nullptr);
    EXPECT_EQ(ui->GetUiByType(UIType::MainUi), nullptr);
    ui->PopUi();
    ui->PopAll();
    EXPECT_EQ(ui->StackCount(), 0u);
}

TEST_F(UiStackTest, PopDestroysTheTopPanelAtTheEndOfTheFrame) {
    auto a = ui->CreateUI(UIType::NamePanel);
    auto b = ui->CreateUI(UIType::GuidePanel);
    // A plain pointer could not tell that its object is gone; this reference can.
    eng::Ref<eng::GameObject> objB(b->uiBase->gameObject);
    b->uiBase->CloseThis(nullptr);
    // The stack changes at once while the object lives on until the frame ends, so code running
    // later in the same frame still finds it.
    EXPECT_EQ(ui->PeekUi(), a);
    EXPECT_TRUE(objB);  // deferred
    harness->Frame();
    EXPECT_FALSE(objB);
    ui->PopAll();
    harness->Frame();
    // The entry is still held by the test and outlives its panel, so its link to the panel must
    // read as empty.
    EXPECT_FALSE(a->uiBase);
    EXPECT_EQ(ui->StackCount(), 0u);
}

TEST_F(UiStackTest, ClearCurStackForgetsWithoutDestroying) {
    auto a = ui->CreateUI(UIType::NamePanel);
    auto b = ui->CreateUI(UIType::GuidePanel);
    ui->ClearCurStack();
    harness->Frame();
    // Walks the kinds by number, so the check is not limited to the two opened above.
    for (int k = 0; k <= 15; ++k) EXPECT_FALSE(ui->Check(static_cast<UIType>(k)));
    EXPECT_TRUE(a->uiBase);
    EXPECT_TRUE(b->uiBase);
    // A fresh panel of a forgotten kind can be opened again.
    EXPECT_NE(ui->CreateUI(UIType::NamePanel), nullptr);
}

TEST_F(UiStackTest, MissingCanvasIsMadeOnceAndFoundAfterwards) {
    ASSERT_EQ(eng::GameObject::Find("Canvas"), nullptr);
    auto a = ui->CreateUI(UIType::NamePanel);
    auto b = ui->CreateUI(UIType::GuidePanel);
    eng::Transform* parentA = a->uiBase->transform->parent();
    EXPECT_EQ(parentA, b->uiBase->transform->parent());
    EXPECT_EQ(parentA->gameObject->name, "Canvas");
    EXPECT_EQ(eng::GameObject::Find("Canvas")->transform(), parentA);
}

TEST_F(UiStackTest, BadKindsAndTemplatesOpenNothing) {
    // No template at all, a template without a panel component, and the null kind.
    UseRoots({UiFixtures("stack")});
    // The canvas is made by hand, so the failures below concern the panels and not a missing
    // canvas.
    eng::GameObject::Create("Canvas");
    EXPECT_EQ(ui->CreateUI(UIType::CompositePanel), nullptr);
    EXPECT_EQ(ui->CreateUI(UIType::CompletePanel), nullptr);
    EXPECT_EQ(ui->CreateUI(UIType::UI_Null), nullptr);
    EXPECT_EQ(ui->StackCount(), 0u);
    EXPECT_GE(ErrorsContaining("CompositePanel"), 1);
    EXPECT_GE(ErrorsContaining("no panel component"), 1);
    // Destruction waits for the end of the frame, so a rejected copy is looked for only
    // afterwards, under both names it could have.
    harness->Frame();
    EXPECT_EQ(eng::GameObject::Find("CompletePanel(Clone)"), nullptr);
    EXPECT_EQ(eng::GameObject::Find("CompletePanel"), nullptr);
}

TEST_F(UiStackTest, FadeMaskUnderTheManagerThenCallbackAfterItIsGone) {
    int calls = 0;
    bool maskGoneAtCallback = false;
    // Without a parent the mask goes under the manager's own object. The callback refers to
    // locals, so the fade has to end within this test.
    ui->AddFadeMask(nullptr, [&] {
        calls++;
        maskGoneAtCallback = ui->transform->Find("mask(Clone)") == nullptr && ui->transform->Find("mask") == nullptr;
    }, eng::Color(0.2f, 0.4f, 0.6f, 0.1f), 0.8f);
    ASSERT_EQ(ui->transform->childCount(), 1);
    auto* image = ui->transform->GetChild(0)->gameObject->GetComponent<eng::Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_FLOAT_EQ(image->color.r, 0.2f);
    EXPECT_FLOAT_EQ(image->color.a, 0.0f);  // the colour's own alpha is not used
    // Half of the 0.8 seconds: partly faded in and no callback yet. The next 0.6 bring the total
    // to 1.0, past the end, and the image is not touched again because the mask is gone.
    harness->Seconds(0.4f);
    EXPECT_EQ(calls, 0);
    EXPECT_GT(image->color.a, 0.0f);
    harness->Seconds(0.6f);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(maskGoneAtCallback);
    EXPECT_EQ(ui->transform->childCount(), 0);
}

TEST_F(UiStackTest, PlainMaskGoesUnderTheCanvasAndOffTheStack) {
    eng::GameObject* mask = ui->CreateUiMask();
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->transform()->parent(), ui->canvas());
    EXPECT_EQ(ui->StackCount(), 0u);
}

}  // namespace uitest
