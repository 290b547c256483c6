// The inspection panel: the 2D picture or the turning model of the rig, and the level's cache.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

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
#include "game/data/GamePropDatamanager.h"
#include "game/hud/GamePanel.h"
#include "game/hud/GamePropUi.h"
#include "game/level/PropFraming.h"
#include "game/hud/PropMessagePanel.h"
#include "game/level/RendererGameProp.h"
#include "game/ui/UIManager.h"
#include "tests/game/hud_env.h"

using namespace game;

namespace {

class HudInspectTest : public hudtest::HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        LoadLevel();
    }
    PropMessagePanel* Inspect(const std::shared_ptr<GamePropData>& p) {
        // The level decides what to do with the prop and opens the panel. The two frames let the
        // panel lay out its picture or model before anything is measured; null means that no panel
        // was opened.
        level->GetGameProp(p);
        auto entry = UIManager::Instance()->GetUiByType(UIType::PropMessagePanel);
        harness->Frames(2);
        return entry ? entry->As<PropMessagePanel>() : nullptr;
    }
    void Close(PropMessagePanel* panel) {
        // An ASSERT inside a helper leaves only the helper, so after a failed tap the calling test
        // goes on with the panel still open.
        ASSERT_TRUE(TapUi(Part(panel, "okBtn")));
        harness->Frame();
        EXPECT_FALSE(UIManager::Instance()->Check(UIType::PropMessagePanel));
    }
};

TEST_F(HudInspectTest, APictureForA2DPropAndTheModelSurfaceForA3DProp) {
    auto flat = MakeProp(700, true, false);
    PropMessagePanel* panel = Inspect(flat);
    ASSERT_NE(panel, nullptr);
    auto* picture = PartAs<eng::Image>(panel, "propImage");
    EXPECT_TRUE(picture->gameObject->IsActiveSelf());
    EXPECT_FALSE(Part(panel, "RawImage")->IsActiveSelf());
    ASSERT_TRUE(picture->sprite);
    EXPECT_EQ(picture->sprite->name, "wide");
    // The sprite is twice as wide as high, so the width reaches the limit of 420 first and the
    // height follows as 420 / 2 = 210, keeping the proportions.
    EXPECT_NEAR(picture->rectTransform()->sizeDelta.x, 420, 0.01f) << "the sprite fitted to the template's box";
    EXPECT_NEAR(picture->rectTransform()->sizeDelta.y, 210, 0.01f);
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
    // The panel must show the very texture the rig's camera draws into; a different texture of the
    // same size would leave the picture without the model.
    EXPECT_EQ(PartAs<eng::RawImage>(panel, "RawImage")->renderTexture, rig->RenderCamera()->targetTexture);
    ASSERT_NE(rig->CurRenderObj(), nullptr);
    EXPECT_EQ(rig->CurRenderObj()->transform()->position(), rig->RenderRoot()->position())
        << "a model that draws nothing stays on the pivot";
}

// Every prop of the prop table, as the panel and the inventory show it: a 3D model fills the
// picture (its outline at 60 to 72 % of the picture in its tighter direction, nothing outside)
// whatever its real size, seen from its icon's side; a 2D picture fills its box; every icon
// fits its inventory slot.
TEST_F(HudInspectTest, EveryPropOfThePropTableIsFittedToThePanelAndToItsSlot) {
    const auto& props = GamePropDatamanager::Instance()->allPropDataList;
    ASSERT_GT(props.size(), 50u);
    for (const auto& prop : props) {
        SCOPED_TRACE(prop->spriteName);
        // A fresh level for each prop, so that neither inventory slots nor cached models of the
        // props before it take part in the measurements.
        LoadLevel();
        PropMessagePanel* panel = Inspect(prop);
        ASSERT_NE(panel, nullptr);
        if (prop->isShow3D) {
            RendererGameProp* rig = panel->GetRenderer();
            ASSERT_TRUE(rig && rig->CurRenderObj() && rig->RenderCamera());
            eng::Camera* cam = rig->RenderCamera();
            // The outline is measured from the model's points in world space, after the rig has
            // scaled and placed it. An empty list would leave `reach` at 0 and say nothing about
            // the framing, so it is refused first.
            std::vector<eng::Vec3> points = PropFraming::WorldPoints(rig->CurRenderObj());
            ASSERT_FALSE(points.empty());
            EXPECT_NEAR(glm::length(PropFraming::Centre(points) - rig->RenderRoot()->position()), 0, 1e-3)
                << "its middle on the pivot the player turns";
            // At distance z the camera sees z * tanY up from the middle, and that times the aspect
            // to the side. With a field of view of 60 degrees tanY is about 0.577, so a point 2
            // ahead and 0.577 up lies at 0.577 / (2 * 0.577) = 0.5 of the half picture.
            const float tanY = std::tan(glm::radians(cam->fieldOfView) * 0.5f);
            const float aspect = float(cam->targetTexture->width) / float(cam->targetTexture->height);
            const eng::Quat toCamera = glm::inverse(cam->transform->rotation());
            float reach = 0;  // the farthest point from the middle, as a fraction of the half picture
            for (const eng::Vec3& p : points) {
                // The camera's position is taken off before its rotation is undone; the other way
                // round would give wrong coordinates for any camera away from the origin.
                // Afterwards z is the depth ahead of the camera.
                eng::Vec3 q = toCamera * (p - cam->transform->position());
                // Has to come before the division below: a point at depth zero would divide by
                // zero, and one behind the camera would give a negative fraction that the maximum
                // hides.
                ASSERT_GT(q.z, cam->nearClipPlane) << "in front of the camera";
                // Keeps the larger of the vertical and horizontal fractions over all points, so
                // the direction in which the model fits more tightly decides.
                reach = std::max({reach, std::fabs(q.y) / (q.z * tanY), std::fabs(q.x) / (q.z * tanY * aspect)});
            }
            EXPECT_GE(reach, 0.60f) << "not a speck";
            EXPECT_LE(reach, PropFraming::FILL + 0.005f) << "not spilling over";
            eng::Quat side = PropFraming::PivotRotation(PropFraming::ViewOf(prop->spriteName));
            // A quaternion and its negative describe the same rotation, so the absolute value of
            // the dot product is compared: 1 means equal whatever the sign.
            EXPECT_NEAR(std::fabs(glm::dot(rig->RenderRoot()->localRotation(), side)), 1, 1e-4) << "from its icon's side";
        } else {
            auto* picture = PartAs<eng::Image>(panel, "propImage");
            ASSERT_TRUE(picture && picture->sprite);
            eng::Vec2 size = picture->rectTransform()->sizeDelta;
            // The longer side must reach the box and the shorter one must not pass it, which holds
            // for wide and tall pictures alike.
            EXPECT_NEAR(std::max(size.x, size.y), 420, 0.5f) << "the picture fills its box";
            EXPECT_LE(std::min(size.x, size.y), 420.5f);
        }
        Close(panel);

        hud->GetNewProp(prop);
        harness->Frames(2);
        auto slots = hud->gameObject->GetComponentsInChildren<GamePropUi>();
        ASSERT_FALSE(slots.empty());
        // The last slot is taken as that of the prop just added.
        eng::GameObject* icon = Part(slots.back(), "propImage");
        eng::RectTransform* slot = eng::RectTransform::Of(slots.back()->gameObject);
        eng::Vec2 size = eng::RectTransform::Of(icon)->sizeDelta;
        // The slot's picture draws its frame at 80 % of its box, with rounded corners.
        EXPECT_LE(size.x, 0.7f * slot->sizeDelta.x + 0.01f) << "the icon inside its slot's frame";
        EXPECT_LE(size.y, 0.7f * slot->sizeDelta.y + 0.01f);
        // Measured on the longer side only, since a narrow icon cannot fill both. For a slot 100
        // wide and high, that side must lie above 60 and, by the checks before, at most at 70.
        EXPECT_GT(std::max(size.x, size.y), 0.6f * slot->sizeDelta.x) << "and filling it";
    }
}

TEST_F(HudInspectTest, AnUntakeableModelIsMadeOnceAndReusedATakeableOneEachTime) {
    struct Case {
        bool isCanGet;
        bool sameModelTwice;
    };
    // The cache belongs to the level, so each case loads a new one; otherwise the model kept by
    // the first case could be found by the second, which uses the same path.
    for (Case c : {Case{false, true}, Case{true, false}}) {
        LoadLevel();
        auto prop = MakeProp(702, c.isCanGet, true);
        PropMessagePanel* panel = Inspect(prop);
        ASSERT_NE(panel, nullptr);
        // A Ref instead of a plain pointer, because the model may be destroyed with the panel: the
        // Ref then tests false, where a plain pointer would dangle.
        eng::Ref<eng::GameObject> first = panel->GetRenderer()->CurRenderObj();
        ASSERT_TRUE(first);
        // Only the model of a prop that cannot be taken is entered in the level's cache, under its
        // render path.
        EXPECT_EQ(level->GetRenderObj(prop->renderPath) != nullptr, !c.isCanGet);
        Close(panel);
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
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second == first.Get(), c.sameModelTwice);
        // The cached model was switched off when the panel closed, so reuse has to switch it on
        // again.
        EXPECT_TRUE(second->IsActiveSelf());
    }
}

TEST_F(HudInspectTest, OneMovingFingerTurnsThePivotAndTwoFingersOrAStillFingerDoNot) {
    PropMessagePanel* panel = Inspect(MakeProp(703, true, true));
    ASSERT_NE(panel, nullptr);
    eng::Transform* pivot = panel->GetRenderer()->RenderRoot();
    // The pivot opens turned to the side of the prop's icon, so the rotation at the start is the
    // reference and not the identity.
    const eng::Quat start = pivot->localRotation();

    harness->Press(eng::Vec2(300, 300));
    harness->Frames(3);
    EXPECT_EQ(pivot->localRotation(), start) << "a still finger";
    // Press put down finger 0; the second finger is fed straight to the input with id 1. Both then
    // move 100 to the right, the same distance that turns the model in the drag below, so only the
    // number of fingers can hold it still.
    eng::Input::FeedTouch(1, eng::TouchPhase::Began, eng::Vec2(900, 300));
    harness->Frame();
    eng::Input::FeedTouch(0, eng::TouchPhase::Moved, eng::Vec2(400, 300));
    eng::Input::FeedTouch(1, eng::TouchPhase::Moved, eng::Vec2(1000, 300));
    harness->Frame();
    EXPECT_EQ(pivot->localRotation(), start) << "two fingers";
    // The second finger is lifted while the first rests, and that one is let go where it last was,
    // so no single-finger movement slips in before the drag is measured.
    eng::Input::FeedTouch(1, eng::TouchPhase::Ended, eng::Vec2(1000, 300));
    harness->Frame();
    harness->Release(eng::Vec2(400, 300));

    // Sideways: a turn about the vertical axis by dx x speed x frame time degrees.
    harness->Drag(eng::Vec2(300, 300), eng::Vec2(400, 300), 1);
    // The drag covers 100 in one step, so the whole distance falls into one frame of 1/60 second.
    // A speed of 3, for example, would give 100 * 3 / 60 = 5 degrees.
    const float expected = 100 * panel->GetRenderer()->touchControlSpeed / 60.0f;
    // From the side the panel opened on, about the pivot's own vertical axis.
    eng::Vec3 turned = eng::math::ToEuler(glm::inverse(start) * pivot->localRotation());
    EXPECT_NEAR(turned.y, expected, 0.05f);
    // Euler angles may come back just below 360 for a tiny negative turn. Shifting by 180 around
    // the remainder brings them near zero: 359.98 becomes 539.98, then 179.98, then -0.02.
    EXPECT_NEAR(std::fmod(turned.x + 180, 360) - 180, 0, 0.05f);
}

}  // namespace
