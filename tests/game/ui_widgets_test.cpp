// Tap listener, press animation, picture fitting and the camera's field of view.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "game/audio/AudioManager.h"
#include "game/audio/AudioObject.h"
#include "game/ui/AspectRatioTool.h"
#include "game/ui/CameraAdapt.h"
#include "game/ui/ScaleUiButton.h"
#include "game/ui/UIEventListener.h"
#include "game/ui/UIManager.h"
#include "tests/game/ui_test_env.h"

using game::UIEventListener;

namespace uitest {

// Builds small buttons on the UIManager's canvas and checks how the UI components react to taps,
// sprites and screen sizes. The managers are registered right after the base set-up, because
// MakeButton hangs its objects under the UIManager's canvas and ButtonSounds walks the
// AudioManager's source tree. Taps go through the simulated pointer, so a button must really be
// hit before its listener answers. The fitting and camera tests need no pointer: they set the
// limits, trigger the component and read the result back.
class UiWidgetsTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        RegisterManagers();
    }
    // A 200 x 80 button in the middle of the canvas.
    eng::GameObject* MakeButton(const char* name) {
        eng::GameObject* go = eng::GameObject::Create(name, game::UIManager::Instance()->canvas());
        auto* rt = go->AddComponent<eng::RectTransform>();
        rt->sizeDelta = eng::Vec2(200, 80);
        go->AddComponent<eng::Image>();
        return go;
    }
    // Sources under the audio root whose clip is the tap sound.
    int ButtonSounds() {
        int n = 0;
        eng::GameObject* root = game::AudioManager::Instance()->SourcesRoot();
        // Counts the audio objects that carry the clip, so a sound is noticed by the source it
        // leaves under the root.
        for (auto* s : root->GetComponentsInChildren<game::AudioObject>(true))
            if (s->GetClipName() == "button") n++;
        return n;
    }
};

TEST_F(UiWidgetsTest, GetAnswersOneListenerAndAnimatesOnlyWhenFirstAsked) {
    eng::GameObject* plain = MakeButton("plain");
    UIEventListener* first = UIEventListener::Get(plain, false);
    // The second call asks for the animation, but the listener already exists. It returns that
    // same listener and adds no ScaleUiButton, so the first caller decides.
    EXPECT_EQ(UIEventListener::Get(plain, true), first);
    EXPECT_EQ(plain->GetComponents<UIEventListener>().size(), 1u);
    EXPECT_EQ(plain->GetComponent<game::ScaleUiButton>(), nullptr);

    eng::GameObject* animated = MakeButton("animated");
    UIEventListener::Get(animated, true);
    EXPECT_NE(animated->GetComponent<game::ScaleUiButton>(), nullptr);
    EXPECT_EQ(UIEventListener::Get(nullptr, true), nullptr);
}

TEST_F(UiWidgetsTest, TapCallsTheLatestClickSlotWithTheObject) {
    eng::GameObject* go = MakeButton("btn");
    UIEventListener* l = UIEventListener::Get(go, false);
    int firstCalls = 0;
    eng::GameObject* seen = nullptr;
    l->onClick = [&](eng::GameObject*) { firstCalls++; };
    // A plain assignment replaces the earlier handler. The slot holds one function and is no list
    // of subscribers, hence firstCalls stays 0.
    l->onClick = [&](eng::GameObject* o) { seen = o; };
    ASSERT_TRUE(TapUi(go));
    EXPECT_EQ(firstCalls, 0);
    EXPECT_EQ(seen, go);
}

TEST_F(UiWidgetsTest, EveryTapClicksEvenWithoutHandler) {
    eng::GameObject* go = MakeButton("silent");
    UIEventListener::Get(go, false);
    ASSERT_TRUE(TapUi(go));
    EXPECT_EQ(ButtonSounds(), 1);
}

TEST_F(UiWidgetsTest, PressShrinksAndReleaseRestoresScaleOne) {
    eng::GameObject* go = MakeButton("press");
    // Starting at 1.3 tells the two possible rules apart: the press sets 0.95 outright, not 1.3 x
    // 0.95 = 1.235, and the release sets 1 and does not bring 1.3 back.
    go->transform()->SetLocalScale(eng::Vec3(1.3f));
    UIEventListener::Get(go, true);
    harness->Frame();  // hooks itself before its first frame
    eng::Vec2 mid;
    ASSERT_TRUE(eng::Harness::ScreenPointOfUi(go, mid));
    harness->Press(mid);
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 0.95f);
    EXPECT_FLOAT_EQ(go->transform()->localScale().z, 0.95f);
    harness->Release(mid);
    EXPECT_EQ(go->transform()->localScale(), eng::Vec3(1));
}

TEST_F(UiWidgetsTest, PicturesFitTheirBoxWithoutDistortion) {
    struct Case {
        int w, h;
        float maxW, maxH;
        eng::Vec2 expect;
    } cases[] = {
        {200, 100, 150, 999, {150, 75}},  // wide: to the width
        {100, 100, 999, 80, {80, 80}},    // square: to the height
        {50, 200, 999, 100, {25, 100}},   // tall: to the height
    };
    // The 999 keeps the other limit out of play. 200 x 100 has ratio 2, so width 150 gives height
    // 75; 50 x 200 has ratio 0.25, so height 100 gives width 25.
    for (const Case& c : cases) {
        eng::GameObject* go = MakeButton("pic");
        auto* tool = go->AddComponent<game::AspectRatioTool>();
        tool->maxWidth = c.maxW;
        tool->maxHeight = c.maxH;
        auto tex = std::make_shared<eng::Texture>();
        tex->width = c.w;
        tex->height = c.h;
        auto sprite = eng::Sprite::FromTexture(tex);
        tool->SetSprite(sprite);
        EXPECT_EQ(eng::RectTransform::Of(go)->sizeDelta, c.expect) << c.w << "x" << c.h;
        // The cast comes before the division, since 50 / 200 in integers would be 0.
        EXPECT_FLOAT_EQ(tool->widthHeightRatio, float(c.w) / c.h);
    }
}

TEST_F(UiWidgetsTest, CameraFieldOfViewFollowsTheScreenAspect) {
    struct Case {
        int w, h;
        float expect;
    } cases[] = {{2340, 1080, 49.23f}, {1920, 1080, 60.0f}, {1024, 768, 80.0f}};
    // The expected angle is 60 x (1920/1080) / (w/h): 2340 x 1080 gives 60 x 1920 / 2340 = 49.23,
    // and 1024 x 768 gives 60 x 1.778 / 1.333 = 80.
    for (const Case& c : cases) {
        eng::Screen::SetSize(c.w, c.h);
        eng::GameObject* go = eng::GameObject::Create("cam");
        // The object stays inactive until the reference size is filled in. The angle is read
        // straight after activation with no frame between, so the component must adapt while it is
        // being activated.
        go->SetActive(false);
        go->AddComponent<eng::Camera>()->fieldOfView = 60;
        auto* adapt = go->AddComponent<game::CameraAdapt>();
        adapt->initWidth = 1920;
        adapt->initHeight = 1080;
        go->SetActive(true);
        EXPECT_NEAR(go->GetComponent<eng::Camera>()->fieldOfView, c.expect, 0.01f) << c.w;
    }
    // The size was changed through a static call, so the reference size is put back before the
    // test ends.
    eng::Screen::SetSize(1920, 1080);
}

}  // namespace uitest
