// Pictures from the GL renderer under the off-screen driver, checked pixel by pixel.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/asset/Resources.h"
#include "engine/platform/Application.h"
#include "engine/frame/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/serialize/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/render/UiDrawList.h"
#include "tests/render/RenderTestSupport.h"

using namespace eng;
using rendertest::GlTest;
using rendertest::LogCapture;
using rendertest::Near;
using rendertest::Picture;
using rendertest::Rgba;
using rendertest::SrgbLevel;
using rendertest::ToLinear;

namespace {

// With 180 pixels for the 5.77 m seen at z = 0, one metre is about 31 pixels, and the view is
// about 10.3 m wide.
constexpr int W = 320, H = 180;

// A camera 5 m in front of the origin looking along +Z: at z = 0 the view is 2·tan(30°)·5 m high.
Camera* MakeCamera(Vec3 pos = {0, 0, -5}, Vec3 euler = {0, 0, 0}, Color background = {0, 0, 0, 1}) {
    GameObject* go = GameObject::Create("Camera");
    // PixelOf() goes through Camera::main(), so the camera whose picture is checked carries this
    // tag.
    go->tag = "MainCamera";
    go->transform()->SetPosition(pos);
    go->transform()->SetEulerAngles(euler);
    auto* cam = go->AddComponent<Camera>();
    cam->backgroundColor = background;
    return cam;
}

// The ambient light belongs to the world through this component, so it has to be set again after
// each ResetWorld().
void Ambient(Color c) { GameObject::Create("Settings")->AddComponent<RenderSettings>()->ambientLight = c; }

MeshRenderer* Shape(const char* name, const char* model, std::shared_ptr<Material> m, Vec3 pos, Vec3 scale = Vec3(1)) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(pos);
    go->transform()->SetLocalScale(scale);
    auto* r = go->AddComponent<MeshRenderer>();
    // The built-in model comes from the resource cache and is shared, so tests that damage a mesh
    // build their own instead.
    r->model = Resources::Load<Model>(std::string("Builtin/") + model);
    // Passing null leaves the renderer's material list as it was created.
    if (m) r->materials = {m};
    return r;
}

// Roughness defaults to 1, and the expected highlight in the light test counts on that.
std::shared_ptr<Material> Mat(const char* shader, Color c, float roughness = 1) {
    auto m = std::make_shared<Material>();
    m->shader = shader;
    m->color = c;
    m->roughness = roughness;
    return m;
}

// Without rotation the light shines along +Z, the same way the camera looks, and so straight onto
// a quad facing the camera.
Light* AddLight(LightType type, Vec3 pos, Vec3 euler, float intensity, float range = 10, bool shadows = false) {
    GameObject* go = GameObject::Create("Light");
    go->transform()->SetPosition(pos);
    go->transform()->SetEulerAngles(euler);
    auto* l = go->AddComponent<Light>();
    l->type = type;
    l->intensity = intensity;
    l->range = range;
    l->shadows = shadows;
    return l;
}

// The pixel a world point lands on for the camera of MakeCamera() at W × H.
IVec2 PixelOf(Vec3 world) {
    Vec3 s = Camera::main()->WorldToScreenPoint(world);
    // Cutting off the fraction gives the pixel that contains the point. Rows count from the
    // bottom, as in Picture::At().
    return {static_cast<int>(s.x), static_cast<int>(s.y)};
}

// The mean of the three channels, enough for scenes that are lit in grey.
float Level(const Rgba& c) { return static_cast<float>(c.r + c.g + c.b) / 3.0f; }

}  // namespace

TEST_F(GlTest, FixtureSceneShowsItsColoursTheRightWayUp) {
    // In place before the scene loads, so that a message about the missing texture is caught
    // whether it comes from loading or from drawing.
    LogCapture log;
    ASSERT_TRUE(SceneManager::LoadScene("basic"));
    Picture p = Render(W, H);
    auto at = [&](Vec3 world) {
        IVec2 px = PixelOf(world);
        return p.At(px.x, px.y);
    };
    EXPECT_TRUE(Near(p.At(3, 3), {0, 0, 255, 255})) << "background";
    EXPECT_TRUE(Near(at({-1.5f, 0, 0}), {255, 0, 0, 255})) << "unlit red quad";
    EXPECT_TRUE(Near(at({1.5f, 0, -0.5f}), {0, 255, 0, 255})) << "unlit green cube";
    // Lit grey in a white ambient light, facing sideways: 0.9 of the ambient reaches it.
    int grey = SrgbLevel(0.9f * ToLinear(0.5f));
    // The factor applies to linear light and the result is encoded again: 0.5 is 0.214 linear,
    // times 0.9 is 0.193, which is level 121 and not 0.9 · 128 = 115.
    EXPECT_TRUE(Near(at({0, 1.5f, 0}), {grey, grey, grey, 255})) << "ambient-lit grey";
    // The quadrants texture lands as drawn: red top left, green top right, blue, white below.
    EXPECT_TRUE(Near(at({-1.75f, 1.75f, 0}), {255, 0, 0, 255}));
    // The samples lie a quarter of a metre from the middle at (-1.5, 1.5), well inside each
    // quadrant and away from filtered edges.
    EXPECT_TRUE(Near(at({-1.25f, 1.75f, 0}), {0, 255, 0, 255}));
    EXPECT_TRUE(Near(at({-1.75f, 1.25f, 0}), {0, 0, 255, 255}));
    EXPECT_TRUE(Near(at({-1.25f, 1.25f, 0}), {255, 255, 255, 255}));
    // The quad whose texture is missing shows the magenta and black checker.
    int magenta = 0, black = 0, total = 0;
    IVec2 lo = PixelOf({-0.4f, -1.9f, 0}), hi = PixelOf({0.4f, -1.1f, 0});
    for (int y = lo.y; y <= hi.y; y++)
        for (int x = lo.x; x <= hi.x; x++, total++) {
            // The whole area is counted rather than single points, so the test does not depend on
            // where the checker's squares fall.
            Rgba c = p.At(x, y);
            magenta += c.r > 200 && c.g < 40 && c.b > 200;
            black += c.r < 40 && c.g < 40 && c.b < 40;
        }
    // A fifth of the pixels is asked for rather than half, because blended pixels on the edges
    // count as neither colour.
    EXPECT_GT(magenta, total / 5);
    EXPECT_GT(black, total / 5);
    EXPECT_TRUE(log.Contains("Textures/does_not_exist"));
}

TEST_F(GlTest, LightsAddUpAsTheShadersSay) {
    // A white plane facing the camera, no ambient; each case one light and the pixel it
    // should make at the centre of the view.
    const float albedo = 1, specular = 0.04f * (2 + 8) / 8.0f;  // roughness 1: shininess 2
    // The highlight works out as 0.04 · 10 / 8 = 0.05, so full light gives 1.05 in linear terms.
    // The directional case at intensity 0.5 expects 0.525, about level 192.
    struct Case {
        const char* what;
        LightType type;
        Vec3 pos, euler;
        float intensity, range;
        // The factor 0.5625 equals (1 - 0.5²)², and both cases using it stand at half their range:
        // 0.5 m of 1 and 1 m of 2. Beyond the range, or with the spot turned away, nothing may
        // arrive.
        float expectLinear;  // at the centre
    } cases[] = {
        {"directional along the view", LightType::Directional, {0, 0, -3}, {0, 0, 0}, 0.5f, 10, 0.5f * (albedo + specular)},
        {"point half its range away", LightType::Point, {0, 0, -0.5f}, {0, 0, 0}, 1, 1, 0.5625f * (albedo + specular)},
        {"point beyond its range", LightType::Point, {0, 0, -1.5f}, {0, 0, 0}, 1, 1, 0},
        {"spot at the plane", LightType::Spot, {0, 0, -1}, {0, 0, 0}, 1, 2, 0.5625f * (albedo + specular)},
        {"spot looking away", LightType::Spot, {0, 0, -1}, {0, 180, 0}, 1, 4, 0},
    };
    for (auto& c : cases) {
        // Lights add up, so one left from the case before would spoil the sum. The camera and the
        // wall are built anew as well.
        Engine::ResetWorld();
        MakeCamera();
        // Black ambient leaves the tested light as the one source.
        Ambient(Color::Black());
        Shape("Wall", "Quad", Mat("lit", Color::White()), {0, 0, 0}, {20, 20, 1});
        AddLight(c.type, c.pos, c.euler, c.intensity, c.range);
        Picture p = Render(W, H);
        int v = SrgbLevel(c.expectLinear);
        EXPECT_TRUE(Near(p.At(W / 2, H / 2), {v, v, v, 255})) << c.what;
    }
}

TEST_F(GlTest, ThirteenPointLightsAllReachTheWall) {
    MakeCamera();
    Ambient(Color::Black());
    Shape("Wall", "Quad", Mat("lit", Color::White()), {0, 0, 0}, {20, 20, 1});
    std::vector<float> xs;
    for (int i = 0; i < 13; i++) {
        // The lights stand at x = -3.6 to 3.6 in steps of 0.6 m, inside the visible half width of
        // about 5.1 m.
        xs.push_back(static_cast<float>(i - 6) * 0.6f);
        // Each is 0.25 m from the wall with a range of 0.5 m. A neighbour is √(0.6² + 0.25²) =
        // 0.65 m from the spot below this one, out of reach, so a light that was dropped leaves a
        // dark place.
        AddLight(LightType::Point, {xs.back(), 0, -0.25f}, {0, 0, 0}, 1, 0.5f);
    }
    Picture p = Render(W, H);
    EXPECT_EQ(Renderer::Stats().lights, 13);
    for (float x : xs) {
        IVec2 px = PixelOf({x, 0, 0});
        EXPECT_GT(Level(p.At(px.x, px.y)), 150) << "the light at x = " << x << " is missing";
        // Every light is more than 0.8 m from these points, beyond its range, so they must stay
        // black.
        IVec2 above = PixelOf({x, 0.8f, 0});
        EXPECT_LT(Level(p.At(above.x, above.y)), 5) << "light leaks beyond its range at x = " << x;
    }
}

TEST_F(GlTest, ShadowMapDarkensWhatTheCasterHides) {
    for (bool shadows : {true, false}) {
        // The second pass builds the same scene without shadows and shows that the dark spot comes
        // from the shadow and not from shading.
        Engine::ResetWorld();
        MakeCamera({0, 5, 0}, {90, 0, 0});  // looking down; +Z is up on the screen
        Ambient({0.2f, 0.2f, 0.2f, 1});
        Shape("Floor", "Plane", Mat("lit", Color::White()), {0, 0, 0});
        Shape("Block", "Cube", Mat("lit", Color::White()), {0, 1, 0}, Vec3(0.4f));
        AddLight(LightType::Directional, {0, 3, 0}, {60, 0, 0}, 1, 10, shadows);
        Picture p = Render(W, H);
        // The light leans towards +Z by 30°: the block's shadow lies 0.58 m towards +Z.
        IVec2 hidden = PixelOf({0, 0, 0.577f}), open = PixelOf({0, 0, -0.577f});
        // The two points mirror each other about the block and lie on the same flat floor, so
        // without a shadow they get the same light.
        float dark = Level(p.At(hidden.x, hidden.y)), lit = Level(p.At(open.x, open.y));
        if (shadows) {
            EXPECT_LT(dark, lit - 60) << "no shadow where the block hides the light";
            // Decoding 0.2 and encoding it again gives level 51. The floor takes the ambient light
            // in full, unlike the 0.9 of a surface facing sideways.
            int ambientOnly = SrgbLevel(ToLinear(0.2f));  // white floor facing up: the whole ambient
            EXPECT_NEAR(dark, static_cast<float>(ambientOnly), 4) << "the shadow keeps the ambient light";
            // The map is kept while nothing moves, and drawn again when the block does.
            Render(W, H);
            // Taken from the second render of an unchanged scene, so this count is without the
            // shadow pass. The render after the move must exceed it.
            int kept = Renderer::Stats().drawCalls;
            // The new place puts the shadow at -1.154 + 0.577 = -0.577, exactly the spot that was
            // lit before, while the old shadow's spot becomes free.
            GameObject::Find("Block")->transform()->SetPosition({0, 1, -1.154f});
            Picture moved = Render(W, H);
            EXPECT_GT(Renderer::Stats().drawCalls, kept) << "the shadow pass ran again";
            EXPECT_GT(Level(moved.At(hidden.x, hidden.y)), lit - 3) << "the old shadow is gone";
            IVec2 under = PixelOf({0, 0, -0.577f});
            EXPECT_LT(Level(moved.At(under.x, under.y)), lit - 60) << "the shadow followed the block";
        } else {
            EXPECT_NEAR(dark, lit, 3) << "without shadows both sides are lit alike";
        }
    }
}

TEST_F(GlTest, BlendedSurfacesDrawBackToFrontOverOpaqueOnes) {
    MakeCamera();
    Shape("Red", "Quad", Mat("unlit", Color::Red()), {0, 0, 1}, {4, 4, 1});
    auto half = Mat("unlit", {1, 1, 1, 0.5f});
    // The green quad below does not set this flag, yet the expected picture has it blended, so an
    // alpha below 1 must be enough.
    half->transparent = true;
    // Listed nearest first, so only sorting makes the far one draw first.
    Shape("NearHalfGreen", "Quad", Mat("unlit", {0, 1, 0, 0.5f}), {0, 0, -1}, {1, 1, 1});
    Shape("FarHalfWhite", "Quad", half, {0, 0, 0}, {2, 2, 1});
    Picture p = Render(W, H);
    // red, then white at half, then green at half (all in sRGB values).
    Rgba expect{static_cast<int>(std::lround((255 * 0.5 + 255 * 0.5) * 0.5)),
                static_cast<int>(std::lround((0 * 0.5 + 255 * 0.5) * 0.5 + 255 * 0.5)),
                static_cast<int>(std::lround((0 * 0.5 + 255 * 0.5) * 0.5)), 255};
    // This works out as (128, 191, 64). Drawn in the wrong order, green and then white, it would
    // be (191, 191, 128), far outside the tolerance of 3.
    EXPECT_TRUE(Near(p.At(W / 2, H / 2), expect, 3));
    // Inside the white quad but outside the green one. Being nearer, the green quad covers up to
    // 0.625 m from the middle at this depth, and the point is at 0.8 m.
    IVec2 onlyWhite = PixelOf({0.8f, 0.8f, 0});
    EXPECT_TRUE(Near(p.At(onlyWhite.x, onlyWhite.y), {255, 128, 128, 255}, 3));
}

TEST_F(GlTest, CamerasHonourLayersViewportsAndTheFrustum) {
    Camera* left = MakeCamera({0, 0, -5}, {0, 0, 0}, {1, 0, 0, 1});
    // The rectangle is x, y, width and height as fractions of the target, so this camera fills the
    // left half.
    left->rect = {0, 0, 0.5f, 1};
    // One bit per layer, with all set but bit 5.
    left->cullingMask = ~(1 << 5);
    Camera* right = MakeCamera({0, 0, -5}, {0, 0, 0}, {0, 0, 1, 1});
    right->rect = {0.5f, 0, 0.5f, 1};
    right->depth = 1;
    MeshRenderer* hidden = Shape("OnLayer5", "Quad", Mat("unlit", Color::Green()), {0, 0, 0}, {0.5f, 0.5f, 1});
    hidden->gameObject->layer = 5;
    // The cameras stand at z = -5 and look towards +Z, so this cube is behind both.
    Shape("Behind", "Cube", Mat("unlit", Color::White()), {0, 0, -10});
    Picture p = Render(W, H);
    // Each camera sees the quad centred in its half; only the right one draws layer 5.
    EXPECT_TRUE(Near(p.At(W / 4, H / 2), {255, 0, 0, 255})) << "layer 5 is masked out on the left";
    EXPECT_TRUE(Near(p.At(3 * W / 4, H / 2), {0, 255, 0, 255}));
    // The quad is about 16 pixels wide, so 40 pixels from its middle is the right camera's own
    // background.
    EXPECT_TRUE(Near(p.At(3 * W / 4 + 40, H / 2), {0, 0, 255, 255}));
    EXPECT_EQ(Renderer::Stats().cameras, 2);
    // One cube counted once for each camera. The quad hidden from the left camera by its layer is
    // not part of this number.
    EXPECT_EQ(Renderer::Stats().culled, 2) << "the cube behind is culled by both cameras";
    // The quad in the right half is the single draw left after the mask and the frustum.
    EXPECT_EQ(Renderer::Stats().drawCalls, 1);
}

TEST_F(GlTest, MirroredAndDoubleSidedSurfacesStayVisible) {
    MakeCamera();
    // A negative scale reverses the winding on screen, so the renderer has to swap which side it
    // treats as the front, or this quad would vanish.
    Shape("Mirrored", "Quad", Mat("unlit", Color::Red()), {-1, 0, 0}, {-1, 1, 1});
    auto twoSided = Mat("unlit", Color::Green());
    twoSided->doubleSided = true;
    MeshRenderer* back = Shape("Backwards", "Quad", twoSided, {1, 0, 0});
    // Half a turn about Y shows the camera the back of the quad, which is drawn just because the
    // material is double-sided.
    back->transform->SetEulerAngles({0, 180, 0});
    MeshRenderer* culled = Shape("BackwardsCulled", "Quad", Mat("unlit", Color::White()), {0, 1.2f, 0});
    // The same turn with an ordinary material, to show that culling really is on.
    culled->transform->SetEulerAngles({0, 180, 0});
    Picture p = Render(W, H);
    IVec2 a = PixelOf({-1, 0, 0}), b = PixelOf({1, 0, 0}), c = PixelOf({0, 1.2f, 0});
    EXPECT_TRUE(Near(p.At(a.x, a.y), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(p.At(b.x, b.y), {0, 255, 0, 255}));
    EXPECT_TRUE(Near(p.At(c.x, c.y), {0, 0, 0, 255})) << "a single-sided quad seen from behind is not drawn";
}

TEST_F(GlTest, RevealShowsItsMarkingAsTheAmountRises) {
    MakeCamera();
    Ambient(Color::White());
    auto base = Resources::Load<Material>("Materials/reveal_test");
    ASSERT_TRUE(base);
    MeshRenderer* r = Shape("Wall", "Quad", base, {0, 0, 0}, {4, 4, 1});
    // Gives this renderer a material of its own, so the changes below must not reach the shared
    // one that was loaded.
    Material* m = r->material();
    m->SetTexture("_RevealTex", Texture::White());
    m->SetColor("_RevealColor", Color::Red());
    // Below any possible channel value, so the first comparison passes even if red is 0.
    int prevRed = -1;
    for (float amount : {0.0f, 0.5f, 1.0f}) {
        m->SetFloat("_BloodAmount", amount);
        Picture p = Render(W, H);
        Rgba c = p.At(W / 2, H / 2);
        if (amount == 0) {
            // With the amount at 0 the wall must look like plain lit paint: the base colour in
            // linear terms times the 0.9 of ambient light for a surface facing sideways.
            Rgba plain{SrgbLevel(0.9f * ToLinear(0.2f)), SrgbLevel(0.9f * ToLinear(0.4f)), SrgbLevel(0.9f * ToLinear(0.8f)), 255};
            EXPECT_TRUE(Near(c, plain)) << "nothing shows at 0";
        }
        // Strictly greater, so an amount that had no effect would fail.
        EXPECT_GT(c.r, prevRed) << "amount " << amount;
        prevRed = c.r;
    }
    EXPECT_FALSE(base->HasFloat("_BloodAmount") && base->GetFloat("_BloodAmount") > 0) << "the shared material is untouched";
}

TEST_F(GlTest, ChangedTexturePixelsAreUploadedAgain) {
    MakeCamera();
    uint8_t red[16] = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
    auto tex = Texture::FromPixels(2, 2, red);
    auto m = Mat("unlit", Color::White());
    m->mainTexture = tex;
    Shape("Screen", "Quad", m, {0, 0, 0}, {3, 3, 1});
    EXPECT_TRUE(Near(Render(W, H).At(W / 2, H / 2), {255, 0, 0, 255}));
    // Steps pixel by pixel through RGBA and swaps red for green, leaving alpha as it is.
    for (size_t i = 0; i < tex->pixels.size(); i += 4) {
        tex->pixels[i] = 0;
        tex->pixels[i + 1] = 255;
    }
    // The renderer learns of changed pixels through this call. Writing to the array alone does not
    // send them to the GPU.
    tex->MarkDirty();
    EXPECT_TRUE(Near(Render(W, H).At(W / 2, H / 2), {0, 255, 0, 255}));
    // These pixels have no file to be read from again, so they must survive the upload, unlike
    // those in the next test.
    EXPECT_FALSE(tex->pixels.empty()) << "pixels made in code stay";
}

TEST_F(GlTest, AFileTextureDropsItsPixelsOnceUploadedAndDrawsTheSame) {
    MakeCamera();
    auto quadrants = Resources::Load<Material>("Materials/quadrants_unlit");
    ASSERT_TRUE(quadrants && quadrants->mainTexture);
    auto tex = quadrants->mainTexture;
    // Copied before the first render, because uploading empties the array.
    std::vector<uint8_t> original = tex->pixels;
    ASSERT_FALSE(original.empty());
    Shape("Quadrants", "Quad", quadrants, {0, 0, 0}, {3, 3, 1});
    Picture first = Render(W, H);
    EXPECT_TRUE(tex->pixels.empty()) << "the GPU holds them now";
    // The second picture comes from the GPU's copy alone and must match the first byte for byte.
    EXPECT_EQ(first.rgba, Render(W, H).rgba);
    // Fetches the pixels back on demand, and they must be the same as before they were dropped.
    ASSERT_TRUE(tex->EnsurePixels());
    EXPECT_EQ(tex->pixels, original);
}

TEST_F(GlTest, OneByteCoverageDrawsAsWhiteAlphaAndAChangedRectangleIsSentAlone) {
    // With an empty culling mask the camera draws no objects, which leaves the grey background and
    // the user interface on top.
    MakeCamera({0, 0, -5}, {0, 0, 0}, {0.5f, 0.5f, 0.5f, 1})->cullingMask = 0;
    auto tex = std::make_shared<Texture>();
    tex->width = tex->height = 4;
    tex->format = TextureFormat::Coverage8;
    // One byte per pixel, so a 4 × 4 texture holds 16.
    tex->pixels.assign(16, 0);
    tex->mipmaps = false;
    // Without filtering or mipmaps each texel becomes a solid block of 128 / 4 = 32 pixels, so a
    // sample reads exactly one texel.
    tex->filter = TextureFilter::Nearest;
    SetUiDrawListProvider([&](UiDrawList& list) {
        Color white = Color::White();
        // Positions are in pixels from the bottom left, and v is 0 at the upper edge, so the first
        // row of the texture appears at the top.
        list.vertices = {{{20, 20}, {0, 1}, white}, {{20, 148}, {0, 0}, white}, {{148, 148}, {1, 0}, white}, {{148, 20}, {1, 1}, white}};
        list.indices = {0, 1, 2, 0, 2, 3};
        UiDrawCmd cmd;
        cmd.indexCount = 6;
        cmd.texture = tex;
        list.cmds = {cmd};
    });
    Picture p = Render(W, H);
    EXPECT_TRUE(Near(p.At(52, 84), {128, 128, 128, 255}, 3)) << "no coverage: nothing drawn";
    // The left half fully covered; a stray byte outside the marked rectangle must not be sent.
    for (int y = 0; y < 4; y++) tex->pixels[y * 4] = tex->pixels[y * 4 + 1] = 255;
    // This is the fourth column of the top row, which shows on screen from (116, 116) to (148,
    // 148). The sample at (132, 132) is its middle.
    tex->pixels[3] = 255;
    // The rectangle is x, y, width and height: columns 0 and 1 over all four rows, which leaves
    // column 3 out.
    tex->MarkDirty(0, 0, 2, 4);
    p = Render(W, H);
    EXPECT_TRUE(Near(p.At(36, 84), {255, 255, 255, 255}, 3)) << "covered: white";
    EXPECT_TRUE(Near(p.At(116, 84), {128, 128, 128, 255}, 3)) << "right half untouched";
    EXPECT_TRUE(Near(p.At(132, 132), {128, 128, 128, 255}, 3)) << "only the marked rectangle was uploaded";
    // Without arguments the whole texture counts as changed, and the stray byte finally appears.
    tex->MarkDirty();
    p = Render(W, H);
    EXPECT_TRUE(Near(p.At(132, 132), {255, 255, 255, 255}, 3)) << "a whole change sends everything";
}

TEST_F(GlTest, PresentPutsTheFrameOnTheWindow) {
    MakeCamera({0, 0, -5}, {0, 0, 0}, {1, 0, 0, 1});
    Picture frame = Render(W, H);
    ASSERT_TRUE(Near(frame.At(4, 4), {255, 0, 0, 255}));
    // The window's own framebuffer, read with the driver's function.
    using ReadPixels = void (*)(int, int, int, int, unsigned, unsigned, void*);
    using BindFramebuffer = void (*)(unsigned, unsigned);
    // The functions are looked up while the program runs, which needs the OpenGL context to be
    // current.
    auto read = reinterpret_cast<ReadPixels>(SDL_GL_GetProcAddress("glReadPixels"));
    auto bind = reinterpret_cast<BindFramebuffer>(SDL_GL_GetProcAddress("glBindFramebuffer"));
    ASSERT_TRUE(read && bind);
    // The standard OpenGL values of GL_FRAMEBUFFER, GL_RGBA and GL_UNSIGNED_BYTE.
    constexpr unsigned kFramebuffer = 0x8D40, kRgba = 0x1908, kUnsignedByte = 0x1401;
    bind(kFramebuffer, 0);
    // The window's content before presenting is shown in the failure message and not checked.
    uint8_t before[4] = {};
    read(2, 2, 1, 1, kRgba, kUnsignedByte, before);
    Renderer::Present(W, H);
    // Bound again, so the read does not depend on which framebuffer Present() leaves active.
    bind(kFramebuffer, 0);
    uint8_t px[4] = {};
    read(2, 2, 1, 1, kRgba, kUnsignedByte, px);
    // Alpha is filled in as 255, because a window's framebuffer may not store any.
    EXPECT_TRUE(Near({px[0], px[1], px[2], 255}, {255, 0, 0, 255})) << "was " << int(before[0]) << "," << int(before[1]) << "," << int(before[2]);
}

TEST_F(GlTest, UiDrawsTexturesAndCameraPicturesTheRightWayUpWithClips) {
    // A camera that sees only the quadrants quad, into a render texture.
    auto rt = std::make_shared<RenderTexture>(64, 64);
    Camera* rtCam = MakeCamera({0, 0, -1}, {0, 0, 0}, {0, 0, 0, 1});
    // Leaves the screen camera made below as the one with the main tag.
    rtCam->gameObject->tag.clear();
    rtCam->targetTexture = rt;
    // The quad is 1 m high and 1 m away, so an angle of 2 · atan(0.5), about 53°, makes it fill
    // the square picture exactly.
    rtCam->fieldOfView = 2 * std::atan(0.5f) * math::RAD2DEG;
    // The lower depth draws this camera first, so its picture is ready when the screen's user
    // interface uses it.
    rtCam->depth = -1;
    auto quadrants = Resources::Load<Material>("Materials/quadrants_unlit");
    Shape("Quadrants", "Quad", quadrants, {0, 0, 0});
    MakeCamera({0, 0, -5}, {0, 0, 0}, {0.5f, 0.5f, 0.5f, 1})->cullingMask = 0;  // the screen: grey only

    auto tex = quadrants->mainTexture;
    SetUiDrawListProvider([&](UiDrawList& list) {
        // Two 64 px squares, uv (0,0) at their top left: the texture, then the camera picture;
        // a third, clipped to its left half.
        auto square = [&](float x0, float y0, IVec2 clipMin, IVec2 clipMax, bool picture) {
            // Indices count from the start of the shared vertex list, so each square adds the
            // number of vertices already there.
            uint32_t base = static_cast<uint32_t>(list.vertices.size());
            Color white = Color::White();
            list.vertices.push_back({{x0, y0}, {0, 1}, white});
            list.vertices.push_back({{x0, y0 + 64}, {0, 0}, white});
            list.vertices.push_back({{x0 + 64, y0 + 64}, {1, 0}, white});
            list.vertices.push_back({{x0 + 64, y0}, {1, 1}, white});
            UiDrawCmd cmd;
            // Has to be read before the indices are added, or the command would begin after its
            // own triangles.
            cmd.firstIndex = static_cast<uint32_t>(list.indices.size());
            for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) list.indices.push_back(base + i);
            cmd.indexCount = 6;
            if (picture) cmd.renderTexture = rt;
            else cmd.texture = tex;
            cmd.clipMin = clipMin;
            cmd.clipMax = clipMax;
            list.cmds.push_back(cmd);
        };
        // A clip maximum of -1 goes with squares that are expected to appear whole, so it stands
        // for no clipping.
        square(20, 40, {0, 0}, {-1, -1}, false);
        square(120, 40, {0, 0}, {-1, -1}, true);
        // The clip runs from x = 220 to 252, the left 32 of the square's 64 pixels.
        square(220, 40, {220, 0}, {252, 180}, true);
    });
    Picture p = Render(W, H);
    // Both squares must look alike: a picture drawn by a camera may not come out upside down next
    // to a texture from a file.
    for (int x0 : {20, 120}) {
        EXPECT_TRUE(Near(p.At(x0 + 16, 40 + 48), {255, 0, 0, 255}, 6)) << "top left at x " << x0;
        EXPECT_TRUE(Near(p.At(x0 + 48, 40 + 48), {0, 255, 0, 255}, 6)) << "top right at x " << x0;
        EXPECT_TRUE(Near(p.At(x0 + 16, 40 + 16), {0, 0, 255, 255}, 6)) << "bottom left at x " << x0;
        EXPECT_TRUE(Near(p.At(x0 + 48, 40 + 16), {255, 255, 255, 255}, 6)) << "bottom right at x " << x0;
    }
    EXPECT_TRUE(Near(p.At(220 + 16, 40 + 48), {255, 0, 0, 255}, 6)) << "inside the clip";
    // x = 268 lies beyond the clip's edge at 252, so the grey background shows.
    EXPECT_TRUE(Near(p.At(220 + 48, 40 + 48), {128, 128, 128, 255}, 3)) << "outside the clip";
    EXPECT_TRUE(Near(p.At(5, 5), {128, 128, 128, 255}, 3));
}

TEST_F(GlTest, BrokenContentIsSurvivedAndNamed) {
    LogCapture log;
    MakeCamera({0, 0, -5}, {0, 0, 0}, {0, 0, 1, 1});
    Shape("Odd", "Quad", Mat("no_such_shader", Color::Red()), {0, 0, 0});
    // Models made in code with an index past the vertices, or a submesh past the indices.
    for (auto [name, x] : {std::pair{"BadIndex", -2.0f}, std::pair{"BadSubmesh", 2.0f}}) {
        // Builds a separate model, since damaging the cached built-in quad would break each later
        // user of it.
        auto model = MeshBuilder::ToModel(MeshBuilder::Quad(), name);
        if (x < 0) model->parts[0].indices[1] = 999;
        else model->parts[0].submeshes[0].indexCount = 600;
        MeshRenderer* r = Shape(name, "Quad", Mat("unlit", Color::White()), {x, 0, 0});
        // Replaces the sound model that Shape() assigned, before anything has been drawn.
        r->model = model;
    }
    // The same kind of damage in the user interface's list: three indices for a single vertex.
    SetUiDrawListProvider([](UiDrawList& list) {
        list.vertices.push_back({{0, 0}, {0, 0}, Color::White()});
        list.indices = {0, 1, 2};  // past the one vertex
        UiDrawCmd cmd;
        cmd.indexCount = 3;
        list.cmds.push_back(cmd);
    });
    Picture p = Render(W, H);
    EXPECT_TRUE(log.Contains("no_such_shader"));
    EXPECT_TRUE(log.Contains("index past its vertices"));
    // Strong red with almost no blue means the quad covers the blue background, so an unknown
    // shader name falls back to a working one.
    Rgba c = p.At(W / 2, H / 2);
    EXPECT_GT(c.r, 50) << "the quad is still drawn, lit";
    EXPECT_LT(c.b, 20);
    EXPECT_TRUE(log.Contains("has index 999 but 4 vertices"));
    EXPECT_TRUE(log.Contains("submesh past its 6 indices"));
    IVec2 bad = PixelOf({-2, 0, 0}), sub = PixelOf({2, 0, 0});
    // The broken models are left out altogether, and the background shows where they would stand.
    EXPECT_TRUE(Near(p.At(bad.x, bad.y), {0, 0, 255, 255}));
    EXPECT_TRUE(Near(p.At(sub.x, sub.y), {0, 0, 255, 255}));
}

TEST_F(GlTest, ScreenshotWritesTheLastFrame) {
    MakeCamera({0, 0, -5}, {0, 0, 0}, {1, 0.5f, 0, 1});
    Render(W, H);
    std::string file = ::testing::TempDir() + "roomlock_shot.png";
    ASSERT_TRUE(SaveScreenshot(file));
    auto t = Texture::LoadFromFile(file);
    // Removed as soon as it is read, so a failed check leaves nothing behind.
    std::remove(file.c_str());
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width, W);
    EXPECT_EQ(t->height, H);
    EXPECT_EQ(t->pixels[0], 255);
    // Half of 255 is 127.5, which may be rounded either way.
    EXPECT_NEAR(t->pixels[1], 128, 1);
    LogCapture log;
    // A folder that does not exist makes the write fail. The caller gets false, and the log has to
    // say so too.
    EXPECT_FALSE(SaveScreenshot("/nonexistent-dir/shot.png"));
    EXPECT_FALSE(log.errors.empty());
}
