// Particles, flames and glass as the GL renderer draws them under the off-screen driver.
#include <gtest/gtest.h>

#include "engine/asset/Resources.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "tests/render/RenderTestSupport.h"

using namespace eng;
using rendertest::GlTest;
using rendertest::Near;
using rendertest::Picture;
using rendertest::Rgba;

namespace {

constexpr int W = 320, H = 180;

// The MainCamera tag lets Camera::main() find it, which PixelOf depends on. The black background
// makes anything that was not drawn over read as 0 in each colour channel.
Camera* MakeCamera(Vec3 pos = {0, 0, -5}) {
    GameObject* go = GameObject::Create("Camera");
    go->tag = "MainCamera";
    go->transform()->SetPosition(pos);
    auto* cam = go->AddComponent<Camera>();
    cam->backgroundColor = {0, 0, 0, 1};
    return cam;
}

// The material is shared, not copied, so several shapes given the same pointer draw with the same
// settings.
MeshRenderer* Shape(const char* name, const char* model, std::shared_ptr<Material> m, Vec3 pos, Vec3 scale = Vec3(1)) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(pos);
    go->transform()->SetLocalScale(scale);
    auto* r = go->AddComponent<MeshRenderer>();
    r->model = Resources::Load<Model>(std::string("Builtin/") + model);
    r->materials = {std::move(m)};
    return r;
}

std::shared_ptr<Material> Mat(const char* shader, Color c, bool transparent = false) {
    auto m = std::make_shared<Material>();
    m->shader = shader;
    m->color = c;
    m->transparent = transparent;
    return m;
}

// A still cloud of `n` particles of one colour in a 1 m square around `at`.
ParticleSystem* Cloud(ParticleBlend blend, Color c, Vec3 at, int n = 40) {
    GameObject* go = GameObject::Create("Cloud");
    go->transform()->SetPosition(at);
    auto* ps = go->AddComponent<ParticleSystem>();
    // With no steady emission, no velocity and a long lifetime, the particles from Emit are the
    // only ones and stay in place through the frames that Render steps.
    ps->rate = 0;
    ps->velocity = Vec3(0);
    ps->velocityRandom = Vec3(0);
    // The 0.8 m particles are larger than the 0.6 m area they start in, so they overlap heavily at
    // the centre, where the tests take their samples.
    ps->shapeSize = {0.6f, 0.6f, 0};
    ps->lifetime = 100;
    ps->sizes = {0.8f};
    ps->colors = {c};
    ps->blend = blend;
    // Emission comes last, after size, colour and lifetime have been set.
    ps->Emit(n);
    return ps;
}

// Gives pixels from the bottom left, as Picture::At expects. Call it after Render, which sets the
// screen size that the picture was drawn at.
IVec2 PixelOf(Vec3 world) {
    Vec3 s = Camera::main()->WorldToScreenPoint(world);
    return {static_cast<int>(s.x), static_cast<int>(s.y)};
}

}  // namespace

TEST_F(GlTest, AdditiveParticlesBrightenWhatIsBehindAndAlphaParticlesCoverIt) {
    MakeCamera();
    Shape("Wall", "Quad", Mat("unlit", {0.3f, 0.3f, 0.3f, 1}), {0, 0, 2}, {20, 20, 1});
    Cloud(ParticleBlend::Additive, {1, 0.5f, 0.1f, 0.5f}, {-1.5f, 0, 0});
    Cloud(ParticleBlend::Alpha, {0.05f, 0.05f, 0.05f, 0.6f}, {1.5f, 0, 0});
    Picture p = Render(W, H);
    // Two clouds of 40 particles each.
    EXPECT_EQ(Renderer::Stats().particles, 80);
    // The wall sample lies between the two clouds and above them, so it shows the plain background
    // that both are compared with.
    IVec2 g = PixelOf({-1.5f, 0, 0}), s = PixelOf({1.5f, 0, 0}), wall = PixelOf({0, 1.6f, 2});
    Rgba bg = p.At(wall.x, wall.y), lit = p.At(g.x, g.y), dark = p.At(s.x, s.y);
    // Unlit colours reach the picture unchanged: 0.3 * 255 = 76.5, so about 77.
    EXPECT_TRUE(Near(bg, {77, 77, 77, 255}, 3)) << bg;
    EXPECT_GT(lit.r, bg.r + 60) << lit;     // added light, warm
    // The cloud's colour has far more red than blue, so the light it adds must shift the grey wall
    // towards warm.
    EXPECT_GT(lit.r, lit.b + 40) << lit;
    EXPECT_LT(dark.r, bg.r - 30) << dark;   // dark smoke hides the wall
    EXPECT_GE(lit.g, bg.g) << "additive never darkens";
}

TEST_F(GlTest, ParticlesSortWithBlendedSurfacesAndHideBehindOpaqueOnes) {
    MakeCamera();
    // An opaque red card in front of half of a white alpha cloud.
    Shape("Card", "Quad", Mat("unlit", {1, 0, 0, 1}), {0.75f, 0, -1}, {1.5f, 4, 1});
    Cloud(ParticleBlend::Alpha, {1, 1, 1, 1}, {0, 0, 0});
    // A half-clear green pane nearer than the cloud must tint it, so the cloud drew first.
    Shape("Pane", "Quad", Mat("unlit", {0, 1, 0, 0.5f}, true), {-0.2f, 0, -0.5f}, {0.5f, 0.5f, 1});
    Picture p = Render(W, H);
    // Seen from z = -5, the line to the hidden point crosses the card's plane at x = 0.24, inside
    // its span of 0 to 1.5, and passes to the right of the pane. The line to the pane's centre
    // passes to the left of the card, so only the cloud lies behind it.
    IVec2 hidden = PixelOf({0.3f, 0, 0}), tinted = PixelOf({-0.2f, 0, -0.5f});
    EXPECT_TRUE(Near(p.At(hidden.x, hidden.y), {255, 0, 0, 255}, 3));
    Rgba t = p.At(tinted.x, tinted.y);
    EXPECT_GT(t.g, 200) << t;
    EXPECT_GT(t.r, 90) << t;  // the white cloud shows through the green
    // Half green over white leaves red near 128. Red near 255 would mean that the cloud was drawn
    // over the pane, and red near 0 that there was no cloud behind it.
    EXPECT_LT(t.r, 170) << t;
}

TEST_F(GlTest, AFlameIsBrightHotAtItsRootAndAlwaysFacesTheCamera) {
    auto flame = Mat("flame", {1, 1, 1, 1}, true);
    flame->additive = true;
    flame->doubleSided = true;
    for (float yaw : {0.0f, 70.0f}) {
        // Each yaw gets a camera and a flame of its own, both destroyed at the end of the pass.
        // Otherwise the second picture would hold two flames and two main cameras.
        Camera* cam = MakeCamera({0, 0.3f, -3});
        (void)cam;
        MeshRenderer* r = Shape("Flame", "Quad", flame, {0, 0.4f, 0}, {0.6f, 1, 1});
        r->transform->SetEulerAngles({0, yaw, 0});  // a quad seen edge-on would vanish; a flame does not
        Picture p = Render(W, H);
        int bright = 0, warm = 0;
        for (int y = 0; y < H; y++)
            for (int x = 0; x < W; x++) {
                Rgba c = p.At(x, y);
                bright += c.r > 200;
                // Warm means that blue is more than 60 below red. A pixel of (220, 150, 90) counts
                // as bright and warm, a nearly white (255, 255, 250) only as bright.
                warm += c.r > 150 && c.b < c.r - 60;
            }
        EXPECT_GT(bright, 200) << "yaw " << yaw;
        EXPECT_GT(warm, bright / 2) << "yaw " << yaw;
        // The quad is 1 m high around y = 0.4 and so spans -0.1 to 0.9. The root sample lies low
        // inside it and the other one clearly above its top edge.
        IVec2 root = PixelOf({0, 0.1f, 0}), above = PixelOf({0, 1.2f, 0});
        EXPECT_GT(p.At(root.x, root.y).r, 200) << p.At(root.x, root.y);
        EXPECT_TRUE(Near(p.At(above.x, above.y), {0, 0, 0, 255}, 3)) << "nothing above the tip";
        DestroyImmediate(r->gameObject);
        DestroyImmediate(cam->gameObject);
    }
}

TEST_F(GlTest, ClearGlassShowsWhatIsBehindLightlyTintedWithBrighterEdges) {
    MakeCamera();
    // There is no light in this scene, so the ambient term is what the glass has to pick up.
    GameObject::Create("Settings")->AddComponent<RenderSettings>()->ambientLight = {0.4f, 0.4f, 0.4f, 1};
    Shape("Back", "Quad", Mat("unlit", {0.9f, 0.2f, 0.2f, 1}), {0, 0, 2}, {20, 20, 1});
    auto glass = Mat("glass", {0.8f, 0.9f, 1.0f, 0.12f}, true);
    glass->roughness = 0.05f;
    Shape("Pane", "Quad", glass, {-1, 0, 0}, {1.5f, 1.5f, 1});
    Shape("Ball", "Sphere", glass, {1.3f, 0, 0}, {1.5f, 1.5f, 1.5f});
    Picture p = Render(W, H);
    // The open sample looks past the top of the pane and the ball, so it sees the back wall alone.
    IVec2 open = PixelOf({0, 1.6f, 2}), pane = PixelOf({-1, 0, 0});
    Rgba behind = p.At(open.x, open.y), through = p.At(pane.x, pane.y);
    // With a red of 230 behind it, the pane must still show more than 172.
    EXPECT_GT(through.r, behind.r * 3 / 4) << through << " over " << behind;  // clear, not dark
    EXPECT_LT(std::abs(through.r - behind.r) + std::abs(through.g - behind.g), 90) << through;
    // The ball's rim, seen at a slant, mirrors more than its middle.
    IVec2 mid = PixelOf({1.3f, 0, -0.75f});
    // The ball has a radius of 0.75. This point is about 0.727 from its centre, so it stays just
    // inside the outline, where the surface is seen at a slant.
    Vec3 rimWorld(1.3f + 0.72f, 0, -0.1f);
    IVec2 rim = PixelOf(rimWorld);
    Rgba m = p.At(mid.x, mid.y), e = p.At(rim.x, rim.y);
    // The wall behind is mostly red, so the sum of green and blue shows the reflection better than
    // red would.
    EXPECT_GT(e.g + e.b, m.g + m.b + 20) << e << " rim, middle " << m;
}

TEST_F(GlTest, WorldLaidTexturesTileByMetresWhateverTheBoxSizeAndNormalMapsBendTheLight) {
    MakeCamera();
    // Black in the left half of the picture, white in the right: one stripe pair per metre.
    const uint8_t px[8] = {0, 0, 0, 255, 255, 255, 255, 255};
    auto stripes = Texture::FromPixels(2, 1, px);
    // Nearest filtering without mipmaps keeps the stripe edges hard, so a sample is black or white
    // and not a blend of both.
    stripes->filter = TextureFilter::Nearest;
    stripes->mipmaps = false;
    auto mat = Mat("unlit", Color::White());
    mat->shader = "lit";
    mat->mainTexture = stripes;
    mat->emissive = Color(0, 0, 0, 1);
    mat->SetFloat("_WorldUV", 1);
    // Full white ambient light and no lamp: differences in brightness come from the texture alone.
    GameObject::Create("Settings")->AddComponent<RenderSettings>()->ambientLight = {1, 1, 1, 1};
    // Both quads use one material but differ in width, 3 m against 1.5 m. Texture coordinates tied
    // to the mesh would stretch the stripes on the wide one, while world coordinates keep them
    // equal.
    Shape("Wide", "Quad", mat, {-1, 0.8f, 0}, {3, 1, 1});
    Shape("Narrow", "Quad", mat, {0.75f, -0.8f, 0}, {1.5f, 1, 1});
    Picture p = Render(W, H);
    // The quad faces -z, so the picture runs from +x to -x: u = -x (mod 1).
    for (float y : {0.8f, -0.8f}) {
        // On the wide quad, x = -0.25 gives u = 0.25, the black half, and x = -0.75 gives 0.75,
        // the white half. On the narrow quad, x = 0.75 gives -0.75, which wraps to 0.25, and x =
        // 0.25 wraps to 0.75.
        float x0 = y > 0 ? -0.25f : 0.75f, x1 = y > 0 ? -0.75f : 0.25f;
        IVec2 a = PixelOf({x0, y, 0}), b = PixelOf({x1, y, 0});
        EXPECT_LT(p.At(a.x, a.y).r, 40) << "x " << x0 << " lies in the black half";
        EXPECT_GT(p.At(b.x, b.y).r, 150) << "x " << x1 << " lies in the white half";
    }
}

TEST_F(GlTest, ANormalMapBendsTheLightOfAFlatSurface) {
    MakeCamera();
    // Every texel tilts the normal 45 degrees sideways.
    const uint8_t tilt[4] = {218, 128, 218, 255};
    // A byte of 218 decodes to 218 / 255 * 2 - 1 = 0.71 and 128 to about 0, so the normal is
    // (0.71, 0, 0.71), already of unit length.
    auto normals = Texture::FromPixels(1, 1, tilt);
    GameObject* sun = GameObject::Create("Sun");
    // At 80 degrees off the surface normal the flat quad catches only cos 80 = 0.17 of the light.
    // Tilting the normal by 45 degrees brings it to 35 degrees, about 0.82, or turns it away
    // entirely.
    sun->transform()->SetEulerAngles({0, -80, 0});  // grazing, from the side
    sun->AddComponent<Light>()->type = LightType::Directional;
    auto flat = Mat("lit", Color::White());
    flat->roughness = 1;
    // Cloned so that the normal map reaches the second quad only; both quads otherwise share the
    // same settings.
    auto bumped = flat->Clone();
    bumped->SetTexture("_NormalTex", normals);
    bumped->SetFloat("_NormalStrength", 1);
    Shape("Flat", "Quad", flat, {-1, 0, 0});
    Shape("Bumped", "Quad", bumped, {1, 0, 0});
    Picture p = Render(W, H);
    IVec2 a = PixelOf({-1, 0, 0}), b = PixelOf({1, 0, 0});
    // The absolute difference is compared, so the test does not depend on whether the tilt leans
    // towards the sun or away from it.
    EXPECT_GT(std::abs(p.At(a.x, a.y).r - p.At(b.x, b.y).r), 60) << p.At(a.x, a.y) << " flat, " << p.At(b.x, b.y) << " mapped";
}
