// The inspection panel: the 2D picture or the turning model of the rig, and the level's cache.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/data/GamePropData.h"
#include "game/level/LevelBaseControl.h"
#include "game/hud/PropMessagePanel.h"
#include "game/level/RendererGameProp.h"
#include "game/ui/UIManager.h"
#include "tests/game/hud_env.h"

using namespace game;

namespace {

// Opens the inspection panel the way play does, by obtaining a prop, and closes it with its own
// button. Most props here are made up, since the takeable and 3D flags decide the path taken
// through the panel.
class HudInspectTest : public hudtest::HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        LoadLevel();
    }
    // Two frames pass before the panel is handed out, so its picture or model is in place when a
    // test looks at it. Null means no panel opened.
    PropMessagePanel* Inspect(const std::shared_ptr<GamePropData>& p) {
        level->GetGameProp(p);
        auto entry = UIManager::Instance()->GetUiByType(UIType::PropMessagePanel);
        harness->Frames(2);
        return entry ? entry->As<PropMessagePanel>() : nullptr;
    }
    // Goes through the button rather than popping the stack, so the panel's own closing steps run;
    // they decide whether the model is kept or goes.
    void Close(PropMessagePanel* panel) {
        ASSERT_TRUE(TapUi(Part(panel, "okBtn")));
        harness->Frame();
        EXPECT_FALSE(UIManager::Instance()->Check(UIType::PropMessagePanel));
    }
};

TEST_F(HudInspectTest, APictureForA2DPropAndTheModelSurfaceForA3DProp) {
    // Takeable but not 3D: the panel must show the sprite part and leave the model surface off.
    // Prop 701 below differs in the 3D flag and expects the reverse.
    auto flat = MakeProp(700, true, false);
    PropMessagePanel* panel = Inspect(flat);
    ASSERT_NE(panel, nullptr);
    auto* picture = PartAs<eng::Image>(panel, "propImage");
    EXPECT_TRUE(picture->gameObject->IsActiveSelf());
    EXPECT_FALSE(Part(panel, "RawImage")->IsActiveSelf());
    ASSERT_TRUE(picture->sprite);
    EXPECT_EQ(picture->sprite->name, "wide");
    EXPECT_EQ(picture->rectTransform()->sizeDelta, eng::Vec2(200, 100)) << "the sprite's own size";
    EXPECT_EQ(PartAs<eng::Text>(panel, "propImage/nameText")->text, Lang("PROP_NAME_2"));
    EXPECT_EQ(PartAs<eng::Text>(panel, "okBtn/Text")->text, Lang("ok"));
    Close(panel);

    panel = Inspect(MakeProp(701, true, true));
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(Part(panel, "propImage")->IsActiveSelf());
    EXPECT_TRUE(Part(panel, "RawImage")->IsActiveSelf());
    EXPECT_EQ(PartAs<eng::Text>(panel, "RawImage/rawName")->text, Lang("PROP_NAME_2"));
    RendererGameProp* rig = panel->GetRenderer();
    ASSERT_NE(rig, nullptr);
    EXPECT_TRUE(rig->transform->IsChildOf(panel->transform)) << "the rig goes with the panel";
    ASSERT_TRUE(rig->RenderCamera()->targetTexture);
    EXPECT_EQ(rig->RenderCamera()->targetTexture->width, 1920);
    // The rig's camera draws into this texture and the panel shows the same one; with two
    // different textures the model would be drawn but not seen.
    EXPECT_EQ(PartAs<eng::RawImage>(panel, "RawImage")->renderTexture, rig->RenderCamera()->targetTexture);
    ASSERT_NE(rig->CurRenderObj(), nullptr);
    // The model sits exactly on the pivot, so turning the pivot spins it in place instead of
    // swinging it round.
    EXPECT_EQ(rig->CurRenderObj()->transform()->position(), rig->RenderRoot()->position());
}

TEST_F(HudInspectTest, AnUntakeableModelIsMadeOnceAndReusedATakeableOneEachTime) {
    struct Case {
        bool isCanGet;
        bool sameModelTwice;
    };
    // An untakeable prop can be inspected again and again, so its model is cached and reused; a
    // takeable one gets a new model per inspection.
    for (Case c : {Case{false, true}, Case{true, false}}) {
        // Both cases use the same model path, which is the key of the level's cache. A fresh level
        // keeps the second case from finding the model cached by the first.
        LoadLevel();
        auto prop = MakeProp(702, c.isCanGet, true);
        PropMessagePanel* panel = Inspect(prop);
        ASSERT_NE(panel, nullptr);
        // A Ref turns false once its object is destroyed, so it can still be tested after the
        // panel has closed, where a plain pointer would dangle.
        eng::Ref<eng::GameObject> first = panel->GetRenderer()->CurRenderObj();
        ASSERT_TRUE(first);
        EXPECT_EQ(level->GetRenderObj(prop->renderPath) != nullptr, !c.isCanGet);
        Close(panel);
        // One more frame after closing lets the removal of a takeable model take effect before the
        // Ref is tested.
        harness->Frame();
        if (c.isCanGet) {
            EXPECT_FALSE(first) << "a takeable model goes with its panel";
        } else {
            ASSERT_TRUE(first);
            EXPECT_FALSE(first->IsActiveSelf()) << "the cached model waits switched off";
        }

        panel = Inspect(prop);
        ASSERT_NE(panel, nullptr);
        eng::GameObject* second = panel->GetRenderer()->CurRenderObj();
        // Needed before the comparison below: in the takeable case the first model is gone, and a
        // null second one could pass for the same object.
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second == first.Get(), c.sameModelTwice);
        EXPECT_TRUE(second->IsActiveSelf());
    }
}

TEST_F(HudInspectTest, OneMovingFingerTurnsThePivotAndTwoFingersOrAStillFingerDoNot) {
    PropMessagePanel* panel = Inspect(MakeProp(703, true, true));
    ASSERT_NE(panel, nullptr);
    eng::Transform* pivot = panel->GetRenderer()->RenderRoot();
    // Kept by value, so later turns of the pivot do not change it.
    const eng::Quat start = pivot->localRotation();

    harness->Press(eng::Vec2(300, 300));
    harness->Frames(3);
    EXPECT_EQ(pivot->localRotation(), start) << "a still finger";
    // The second finger joins while the first is still down. Both then move 100 pixels in the same
    // frame, and this must leave the pivot alone.
    eng::Input::FeedTouch(1, eng::TouchPhase::Began, eng::Vec2(900, 300));
    harness->Frame();
    eng::Input::FeedTouch(0, eng::TouchPhase::Moved, eng::Vec2(400, 300));
    eng::Input::FeedTouch(1, eng::TouchPhase::Moved, eng::Vec2(1000, 300));
    harness->Frame();
    EXPECT_EQ(pivot->localRotation(), start) << "two fingers";
    // Each finger lifts where it last was, which adds no movement; the drag below then starts from
    // an unturned pivot.
    eng::Input::FeedTouch(1, eng::TouchPhase::Ended, eng::Vec2(1000, 300));
    harness->Frame();
    harness->Release(eng::Vec2(400, 300));

    // Sideways: a turn about the vertical axis by dx x speed x frame time degrees.
    harness->Drag(eng::Vec2(300, 300), eng::Vec2(400, 300), 1);
    // The drag covers 100 pixels in one step at 60 frames a second, so a speed of 6 would give 100
    // * 6 / 60 = 10 degrees. The result is compared as an absolute angle, which works because the
    // earlier touches turned nothing.
    const float expected = 100 * panel->GetRenderer()->touchControlSpeed / 60.0f;
    EXPECT_NEAR(pivot->localEulerAngles().y, expected, 0.05f);
    EXPECT_NEAR(pivot->localEulerAngles().x, 0, 0.05f);
}

}  // namespace
