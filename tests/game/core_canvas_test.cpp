// Sprites by atlas name, and the conversions between world, screen and canvas points.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "game/core/AtlasManager.h"
#include "game/core/Util.h"
#include "tests/game/core_test_env.h"

using namespace game;

namespace {

// Adds nothing to GameTest; the separate type only gives these tests their own suite name.
class AtlasTest : public gametest::GameTest {};

TEST_F(AtlasTest, SpritesComeFromTheNamedAtlasOrNothing) {
    auto* atlases = AtlasManager::Instance();
    auto wire = atlases->GetSpriteByName("Props", "wire");
    ASSERT_NE(wire, nullptr);
    EXPECT_EQ(wire->name, "wire");
    // A repeated lookup must answer the same sprite object, not an equal copy.
    EXPECT_EQ(atlases->GetSpriteByName("Props", "wire"), wire);
    EXPECT_EQ(atlases->GetSpriteByName("Props", "ladder"), nullptr);
    EXPECT_EQ(atlases->GetSpriteByName("NoAtlas", "wire"), nullptr);
    // An unknown sprite or atlas is an ordinary null answer, so neither lookup may log an error.
    EXPECT_TRUE(Errors().empty());
}

TEST_F(AtlasTest, AMissingAtlasIsTriedAgainOnTheNextCall) {
    UseRoots({Fixtures("broken/none")});
    // If this failure were remembered, the second lookup would still answer null after UseRoots
    // has switched to the good fixtures.
    EXPECT_EQ(AtlasManager::Instance()->GetSpriteByName("Props", "wire"), nullptr);
    UseRoots({Fixtures()});
    EXPECT_NE(AtlasManager::Instance()->GetSpriteByName("Props", "wire"), nullptr);
}

class CanvasPointTest : public gametest::GameTest {
protected:
    // The base SetUp comes first because it creates the harness used below. The frame runs last,
    // with canvas, panel and camera all in place, before a test reads any size or converts a
    // point.
    void SetUp() override {
        GameTest::SetUp();
        eng::GameObject* c = eng::GameObject::Create("Canvas");
        canvas = c->AddComponent<eng::Canvas>();
        canvasRect = eng::RectTransform::Of(c);
        eng::GameObject* panel = eng::GameObject::Create("Panel", c->transform());
        panelRect = eng::RectTransform::Of(panel);
        panelRect->sizeDelta = {200, 100};
        camera = eng::GameObject::Create("Camera")->AddComponent<eng::Camera>();
        harness->Frame();
    }
    eng::Canvas* canvas = nullptr;
    eng::RectTransform* canvasRect = nullptr;
    eng::RectTransform* panelRect = nullptr;
    eng::Camera* camera = nullptr;
};

TEST_F(CanvasPointTest, RectPointsScaleFromTheRectanglesCentreToTheScreen) {
    // The expected values below are worked out for this size, so a different one stops the test
    // here.
    ASSERT_EQ(canvasRect->size(), eng::Vec2(1920, 1080));
    // The local point is divided by the rectangle's own size, moved by one half and scaled to the
    // screen. For the 200x100 panel, x 50 gives 0.75 of 1920 = 1440 and y 25 gives 0.75 of 1080 =
    // 810. The depth of 5 in the second row is dropped.
    struct Case {
        eng::RectTransform* rect;
        eng::Vec3 local, screen;
    } cases[] = {
        {canvasRect, {0, 0, 0}, {960, 540, 0}},
        {canvasRect, {-960, -540, 5}, {0, 0, 0}},
        {panelRect, {50, 25, 0}, {1440, 810, 0}},
        {panelRect, {-100, 50, 0}, {0, 1080, 0}},
    };
    for (const auto& c : cases) {
        eng::Vec3 s = Util::RectPosToScreenPos(c.rect, c.local);
        EXPECT_NEAR(s.x, c.screen.x, 1e-3f);
        EXPECT_NEAR(s.y, c.screen.y, 1e-3f);
        EXPECT_EQ(s.z, 0);
    }
}

TEST_F(CanvasPointTest, AWorldPointLandsOnTheCanvasPointOverIt) {
    eng::Vec3 world(2, 1, 10);
    eng::Vec3 screen = camera->WorldToScreenPoint(world);
    eng::Vec3 local = Util::WroldPosToRectCanvas(world, camera, canvasRect, canvas);
    // Screen points count from a corner and canvas points from the centre, hence half of 1920 and
    // half of 1080 are taken off.
    EXPECT_NEAR(local.x, screen.x - 960, 1e-2f);
    EXPECT_NEAR(local.y, screen.y - 540, 1e-2f);
    EXPECT_EQ(local.z, 0);

    // Back through the camera at depth 0 lands where the camera stands.
    eng::Vec3 back = Util::RectPosToWorldPos(canvasRect, local, camera);
    // The canvas point carries no depth, so the way back cannot return the original point at depth
    // 10; the comparison is with the same screen point at depth 0.
    eng::Vec3 expect = camera->ScreenToWorldPoint(eng::Vec3(screen.x, screen.y, 0));
    EXPECT_NEAR(glm::length(back - expect), 0, 1e-3f);
}

TEST_F(CanvasPointTest, MissingPartsAnswerTheOriginWithAMessage) {
    EXPECT_EQ(Util::WroldPosToRectCanvas({0, 0, 1}, nullptr, canvasRect, canvas), eng::Vec3(0));
    EXPECT_EQ(Util::RectPosToScreenPos(nullptr, {1, 1, 0}), eng::Vec3(0));
    // A width of zero would be the divisor when the point is scaled.
    panelRect->sizeDelta = {0, 100};
    EXPECT_EQ(Util::RectPosToScreenPos(panelRect, {1, 1, 0}), eng::Vec3(0));
    // The null rectangle and the zero-width panel account for the two messages.
    EXPECT_EQ(ErrorsContaining("RectPosToScreenPos"), 2);
}

}  // namespace
