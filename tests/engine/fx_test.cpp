// Particles, flickering lights and glows under a fixed 0.05 s step, without a GPU.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/fx/LightFlicker.h"
#include "engine/fx/LightGlow.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/WaterSurface.h"
#include "engine/harness/Harness.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/serialize/Prefab.h"

using namespace eng;

namespace {

// The tests build effect components from JSON, step them at a fixed rate and compare particle
// counts, positions, light intensity, material colour and water level with values worked out by
// hand. Build creates the whole object in one call, so whatever a component does on being enabled
// has already happened when it returns. The harness then advances time, and the results are read
// from the component itself or from the light, renderer or transform it drives. No clips or scenes
// have to be registered first, as the JSON carries the whole setup.
class FxTest : public ::testing::Test {
protected:
    GameObject* Build(const std::string& json) {
        return InstantiateJson(nlohmann::json::parse(json), nullptr, "fx test");
    }
    // At 0.05 s a frame, one second is twenty steps. The expected values below allow for that step
    // size where motion is summed step by step.
    Harness h{HarnessOptions{.frameStep = 0.05f}};
};

TEST_F(FxTest, ARateFillsTheSystemUpToRateTimesLifetimeAndStoppingLetsItEmpty) {
    auto* go = Build(R"({"name": "Smoke", "components": [{"type": "ParticleSystem", "rate": 20,
        "lifetime": 1, "lifetimeRandom": 0, "velocity": [0, 1, 0], "velocityRandom": [0, 0, 0]}]})");
    auto* ps = go->GetComponent<ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    h.Seconds(0.5f);
    // Twenty a second for half a second is ten. The margin of one covers a birth that falls on the
    // edge of a step.
    EXPECT_NEAR(ps->ParticleCount(), 10, 1);
    h.Seconds(2);
    EXPECT_NEAR(ps->ParticleCount(), 20, 1);  // born as fast as they die
    // Expired particles must be gone from the list, not merely hidden, as the count and the
    // billboards are taken from it.
    for (auto& p : ps->Particles()) EXPECT_LT(p.age, p.life);
    ps->Stop();
    // Slightly longer than the one-second lifetime, so that even a particle born just before Stop
    // has run out. Stop ends births but lets living particles finish.
    h.Seconds(1.1f);
    EXPECT_EQ(ps->ParticleCount(), 0);
}

TEST_F(FxTest, BurstsPrewarmAndTheCapAreHonoured) {
    auto* go = Build(R"({"name": "Sparks", "components": [{"type": "ParticleSystem", "rate": 0, "burst": 30,
        "maxParticles": 40, "lifetime": 0.5}]})");
    auto* ps = go->GetComponent<ParticleSystem>();
    EXPECT_EQ(ps->ParticleCount(), 30);  // fired when enabled
    ps->Play();
    // Play adds to the particles already alive: 30 + 30 would be 60, and maxParticles cuts it to
    // 40.
    EXPECT_EQ(ps->ParticleCount(), 40);  // a second burst stops at the cap
    h.Seconds(1);
    EXPECT_EQ(ps->ParticleCount(), 0);

    auto* warm = Build(R"({"name": "Fire", "components": [{"type": "ParticleSystem", "rate": 10, "lifetime": 2,
        "lifetimeRandom": 0, "prewarm": 3}]})");
    // Three seconds of prewarm exceed the two-second lifetime, so the system is already at its
    // steady count of 10 * 2 = 20.
    EXPECT_NEAR(warm->GetComponent<ParticleSystem>()->ParticleCount(), 20, 1);  // full before its first frame
}

TEST_F(FxTest, ParticlesMoveByVelocityGravityAndDragAndKeySizeAndColourOverLife) {
    auto* go = Build(R"({"name": "Drop", "position": [0, 2, 0], "components": [{"type": "ParticleSystem",
        "rate": 0, "burst": 1, "lifetime": 2, "lifetimeRandom": 0, "velocity": [1, 0, 0],
        "velocityRandom": [0, 0, 0], "gravity": [0, -10, 0], "sizes": [0.2, 0.6, 0.4],
        "colors": ["#ff0000ff", "#0000ff00"]}]})");
    auto* ps = go->GetComponent<ParticleSystem>();
    ASSERT_EQ(ps->ParticleCount(), 1);
    h.Seconds(1);
    const auto& p = ps->Particles()[0];
    EXPECT_NEAR(p.age, 1, 1e-3f);
    Vec3 at = ps->WorldPosition(p);
    EXPECT_NEAR(at.x, 1, 0.02f);
    // Twenty steps don't give exactly 5 m. Adding gravity before moving gives 10 * 0.05² * 210 =
    // 5.25, and moving first gives 4.75; the tolerance of 0.3 admits both.
    EXPECT_NEAR(at.y, 2 - 5, 0.3f);  // ½·g·t², stepped
    // Age 1 of 2 is half of the life, which falls exactly on the middle one of three size keys.
    EXPECT_NEAR(ps->SizeAt(p), 0.6f, 1e-3f);
    // With two colour keys, half way is an even mix of opaque red and fully transparent blue, so
    // alpha is halved as well.
    Color c = ps->ColorAt(p);
    EXPECT_NEAR(c.r, 0.5f, 1e-3f);
    EXPECT_NEAR(c.b, 0.5f, 1e-3f);
    EXPECT_NEAR(c.a, 0.5f, 1e-3f);

    auto* slow = Build(R"({"name": "Slow", "components": [{"type": "ParticleSystem", "rate": 0, "burst": 1,
        "lifetime": 5, "velocity": [0, 0, 4], "velocityRandom": [0, 0, 0], "drag": 2}]})");
    h.Seconds(1);
    float v = glm::length(slow->GetComponent<ParticleSystem>()->Particles()[0].velocity);
    // The speed has to decay exponentially. Taking off a plain tenth in each of twenty steps would
    // leave 4 * 0.9^20, about 0.49 against 0.54, just outside the tolerance.
    EXPECT_NEAR(v, 4 * std::exp(-2.0f), 0.05f);
}

TEST_F(FxTest, WorldParticlesStayBehindAMovingEmitterAndLocalOnesAreCarried) {
    // A printf pattern: the first %s is the object's name, the second the simulation space. The
    // two systems are otherwise identical, so space alone explains a different result.
    const char* kSystem = R"({"name": "%s", "components": [{"type": "ParticleSystem", "rate": 0, "burst": 1,
        "lifetime": 10, "velocity": [0, 0, 0], "velocityRandom": [0, 0, 0], "space": "%s"}]})";
    char world[512], local[512];
    std::snprintf(world, sizeof world, kSystem, "W", "World");
    std::snprintf(local, sizeof local, kSystem, "L", "Local");
    auto* w = Build(world);
    auto* l = Build(local);
    // Both particles live through a frame at the origin before the emitters move, so the world one
    // has a place to stay behind in.
    h.Frame();
    w->transform()->SetPosition({3, 0, 0});
    l->transform()->SetPosition({3, 0, 0});
    h.Frame();
    auto* pw = w->GetComponent<ParticleSystem>();
    auto* pl = l->GetComponent<ParticleSystem>();
    EXPECT_NEAR(pw->WorldPosition(pw->Particles()[0]).x, 0, 1e-4f);
    EXPECT_NEAR(pl->WorldPosition(pl->Particles()[0]).x, 3, 1e-4f);
}

TEST_F(FxTest, BillboardsFaceTheViewAndComeFarToNear) {
    // The spread is along z alone, the direction of view, so the particles differ in distance from
    // the eye and the sort order can be checked.
    auto* go = Build(R"({"name": "Dust", "components": [{"type": "ParticleSystem", "rate": 0, "burst": 20,
        "shapeSize": [0, 0, 6], "velocity": [0, 0, 0], "velocityRandom": [0, 0, 0], "sizes": [1]}]})");
    auto* ps = go->GetComponent<ParticleSystem>();
    ASSERT_EQ(ps->ParticleCount(), 20);
    std::vector<ParticleVertex> v;
    Vec3 eye(0, 0, -10);
    // The eye position serves for sorting, and the two axes are the view's right and up, which
    // span the quads. Twenty quads of four vertices give the 80 below.
    EXPECT_EQ(ps->BuildBillboards(eye, {1, 0, 0}, {0, 1, 0}, v), 20);
    ASSERT_EQ(v.size(), 80u);
    float last = 1e9f;
    for (int q = 0; q < 20; q++) {
        // Vertices 0 and 2 are opposite corners, so their midpoint is the particle's centre.
        Vec3 centre = (v[q * 4].position + v[q * 4 + 2].position) * 0.5f;
        float d = glm::length(centre - eye);
        // Distances may not grow from one quad to the next: transparent quads have to be drawn
        // from far to near to blend correctly.
        EXPECT_LE(d, last) << "quad " << q;
        last = d;
        Vec3 e1 = v[q * 4 + 1].position - v[q * 4].position, e2 = v[q * 4 + 3].position - v[q * 4].position;
        // The absolute value accepts either winding; what matters is that the normal lies along z.
        EXPECT_NEAR(std::abs(glm::normalize(glm::cross(e1, e2)).z), 1, 1e-4f);  // faces the eye along z
        // The diagonal of a square of side 1 is the square root of 2, so this checks the size as
        // well.
        EXPECT_NEAR(glm::length(v[q * 4 + 2].position - v[q * 4].position), std::sqrt(2.0f), 1e-4f);
    }
    Vec3 lo, hi;
    ASSERT_TRUE(ps->WorldBounds(lo, hi));
    EXPECT_LT(lo.z, -1.5f);
    EXPECT_GT(hi.z, 1.5f);
}

TEST_F(FxTest, ParticlesAreDeterministicBySeedAndADisabledSystemStartsAfresh) {
    const char* kSystem = R"({"name": "S", "components": [{"type": "ParticleSystem", "rate": 30, "seed": 7}]})";
    auto* a = Build(kSystem);
    auto* b = Build(kSystem);
    h.Seconds(0.5f);
    auto& pa = a->GetComponent<ParticleSystem>()->Particles();
    auto& pb = b->GetComponent<ParticleSystem>()->Particles();
    ASSERT_EQ(pa.size(), pb.size());
    ASSERT_FALSE(pa.empty());
    // Compared exactly, not within a tolerance: the same seed and the same steps must repeat the
    // same arithmetic.
    EXPECT_EQ(pa.back().position, pb.back().position);
    a->SetActive(false);
    EXPECT_EQ(a->GetComponent<ParticleSystem>()->ParticleCount(), 0);
    h.Seconds(0.5f);  // hidden: nothing simulated
    EXPECT_EQ(a->GetComponent<ParticleSystem>()->ParticleCount(), 0);
}

TEST_F(FxTest, AFlickeringLightWandersAroundItsIntensityAndReturnsWhenStopped) {
    auto* go = Build(R"({"name": "FireLight", "components": [{"type": "Light", "intensity": 2},
        {"type": "LightFlicker", "amount": 0.3, "drift": 0.05}]})");
    auto* light = go->GetComponent<Light>();
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 80; i++) {
        h.Frame();
        lo = std::min(lo, light->intensity);
        hi = std::max(hi, light->intensity);
        // If all three axes drift by the full 0.05, the distance is 0.05 * √3, about 1.73 times
        // the amount; 1.8 leaves a little room.
        EXPECT_LT(glm::length(go->transform()->localPosition()), 0.05f * 1.8f);
    }
    // An amount of 0.3 around an intensity of 2 allows 1.4 to 2.6.
    EXPECT_GE(lo, 2 * 0.7f - 1e-3f);
    EXPECT_LE(hi, 2 * 1.3f + 1e-3f);
    EXPECT_GT(hi - lo, 0.3f);  // it really flickers
    go->GetComponent<LightFlicker>()->SetEnabled(false);
    // No frame runs after disabling, so the flicker must put back the intensity and the position
    // within the call itself.
    EXPECT_FLOAT_EQ(light->intensity, 2);
    EXPECT_EQ(go->transform()->localPosition(), Vec3(0));
}

TEST_F(FxTest, AGlowFollowsItsLightOnDimmedAndOff) {
    auto* lamp = Build(R"({"name": "Lamp", "children": [
        {"name": "lampLight", "components": [{"type": "Light", "intensity": 2}]},
        {"name": "bulb", "components": [{"type": "MeshRenderer", "model": "Builtin/Sphere"},
            {"type": "LightGlow", "light": "../lampLight", "emissive": [1, 0.5, 0.25, 1]}]},
        {"name": "loose", "components": [{"type": "MeshRenderer", "model": "Builtin/Sphere"},
            {"type": "LightGlow", "light": "../missing", "emissive": [1, 1, 1, 1]}]}]})");
    auto* bulb = lamp->transform()->Find("bulb")->gameObject;
    auto* light = lamp->transform()->Find("lampLight")->gameObject->GetComponent<Light>();
    auto* r = bulb->GetComponent<MeshRenderer>();
    h.Frames(2);
    ASSERT_NE(r->material(0), nullptr);
    // The glow is relative to the light's starting intensity of 2: full colour at 2, half at 1,
    // and black when the light is disabled.
    EXPECT_NEAR(r->material(0)->emissive.r, 1, 1e-3f);
    EXPECT_NEAR(r->material(0)->emissive.g, 0.5f, 1e-3f);
    light->intensity = 1;
    h.Frame();
    EXPECT_NEAR(r->material(0)->emissive.r, 0.5f, 1e-3f);
    light->SetEnabled(false);
    h.Frame();
    EXPECT_NEAR(r->material(0)->emissive.r, 0, 1e-3f);
    // A glow whose light path is wrong keeps its colour instead of failing.
    auto* loose = lamp->transform()->Find("loose")->gameObject->GetComponent<MeshRenderer>();
    EXPECT_NEAR(loose->material(0)->emissive.r, 1, 1e-3f);
}

TEST_F(FxTest, WaterDrainsToItsLevelAtAnEvenPaceAndHidesWhenEmpty) {
    auto* basin = Build(R"({"name": "water", "position": [0, 0.8, 0], "components": [
        {"type": "MeshRenderer", "model": "Builtin/Plane"}, {"type": "WaterSurface", "emptyLevel": 0.6}]})");
    auto* water = basin->GetComponent<WaterSurface>();
    auto* r = basin->GetComponent<MeshRenderer>();
    ASSERT_NE(water, nullptr);
    EXPECT_FALSE(water->IsEmpty());
    int drained = 0;
    water->LowerTo(0.7f, 1, [&] { drained++; });
    h.Seconds(0.5f);
    // The starting level is the object's height, 0.8. Half of the one-second move to 0.7 gives
    // 0.75.
    EXPECT_NEAR(water->Level(), 0.75f, 0.01f);
    EXPECT_TRUE(water->IsMoving());
    h.Seconds(0.6f);
    EXPECT_NEAR(water->Level(), 0.7f, 1e-4f);
    EXPECT_EQ(drained, 1);
    EXPECT_TRUE(r->IsEnabled());
    // A duration of zero takes effect inside the call, without waiting for a frame. The level
    // equals emptyLevel, so the renderer is switched off as well.
    water->LowerTo(0.6f, 0);  // pulled the plug: gone at once
    EXPECT_TRUE(water->IsEmpty());
    EXPECT_FALSE(r->IsEnabled());
    water->LowerTo(0.9f, 0.5f);  // and filled again
    h.Seconds(0.6f);
    EXPECT_NEAR(water->Level(), 0.9f, 1e-4f);
    // Rising above the empty level must switch the renderer back on, or the refilled basin would
    // stay invisible.
    EXPECT_TRUE(r->IsEnabled());
}

}  // namespace
