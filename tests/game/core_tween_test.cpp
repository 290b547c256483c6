// Sequence builders: one after another, staggered starts, and the panel pop-in.
#include <gtest/gtest.h>

#include "engine/anim/AnimatorController.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweening.h"
#include "game/core/TweenTools.h"
#include "game/core/Util.h"
#include "tests/game/core_test_env.h"

using namespace game;

namespace {

// Works with bare Transform pointers: each test creates its objects in the fixture's world, starts
// tweens and moves time on by hand with harness->Seconds, so positions can be checked at exact
// moments.
class TweenToolsTest : public gametest::GameTest {
protected:
    eng::Transform* Make(const char* name) { return eng::GameObject::Create(name)->transform(); }
    static float X(eng::Transform* t) { return t->localPosition().x; }
};

TEST_F(TweenToolsTest, AppendedTweensRunOneAfterAnother) {
    eng::Transform* t = Make("Key");
    // The second move starts from where the first ended: x is 1 after half a second and 3 after a
    // whole one.
    auto seq = TweenTools::Instance()->AppendTweenSequence(
        {eng::tween::DOLocalMoveX(t, 1, 0.5f), eng::tween::DOLocalMoveX(t, 3, 0.5f)});
    harness->Seconds(0.5f);
    EXPECT_NEAR(X(t), 1, 1e-3f);
    harness->Seconds(0.5f);
    EXPECT_NEAR(X(t), 3, 1e-3f);
    EXPECT_FALSE(seq->IsPlaying());

    // An empty list still gives a sequence object, so a caller can use the result without a null
    // check.
    auto empty = TweenTools::Instance()->AppendTweenSequence();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->ItemCount(), 0u);
}

TEST_F(TweenToolsTest, InsertedTweensStartAtTheirIndexTimesTheOffset) {
    eng::Transform* a = Make("A");
    eng::Transform* b = Make("B");
    // Start times are 0 x 0.5 and 1 x 0.5 s, so B has not moved when A arrives.
    TweenTools::Instance()->InsertTweenSequence(0.5f, {eng::tween::DOLocalMoveX(a, 1, 0.5f), eng::tween::DOLocalMoveX(b, 1, 0.5f)});
    harness->Seconds(0.5f);
    EXPECT_NEAR(X(a), 1, 1e-3f);
    EXPECT_NEAR(X(b), 0, 1e-3f);
    harness->Seconds(0.5f);
    EXPECT_NEAR(X(b), 1, 1e-3f);

    eng::Transform* c = Make("C");
    eng::Transform* d = Make("D");
    // With offset 0 both start together. The check falls halfway, and X(c) > 0 rules out two
    // tweens that agree because neither has started.
    TweenTools::Instance()->InsertTweenSequence(0, {eng::tween::DOLocalMoveX(c, 1, 0.5f), eng::tween::DOLocalMoveX(d, 1, 0.5f)});
    harness->Seconds(0.25f);
    EXPECT_NEAR(X(c), X(d), 1e-4f);
    EXPECT_GT(X(c), 0);
}

TEST_F(TweenToolsTest, ThePanelPopsInFromNothingThroughBothScales) {
    eng::Transform* panel = Make("Panel");
    // The zero scale must be set by the call itself, before time advances; then come 0.2 s up to
    // 1.2 and 0.1 s back to 1.
    TweenTools::Instance()->SetPanelScaleTween(panel, 1.2f, 1, 0.2f, 0.1f);
    EXPECT_EQ(panel->localScale(), eng::Vec3(0));
    harness->Seconds(0.2f);
    EXPECT_NEAR(panel->localScale().x, 1.2f, 1e-3f);
    harness->Seconds(0.1f);
    EXPECT_NEAR(panel->localScale().y, 1, 1e-3f);
}

TEST_F(TweenToolsTest, AMissingAnimationControllerIsReportedWithItsPath) {
    EXPECT_EQ(Util::GetAnimControlByPath("Anims/none"), nullptr);
    EXPECT_EQ(ErrorsContaining("resource下对应路径的资源不存在！Anims/none"), 1);
}

}  // namespace
