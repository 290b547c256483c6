#pragma once
// ParticleSystem: camera-facing sprites born at a rate from a box around the object, moved by
// their velocity, gravity and drag, and drawn with size and colour keyed over their life.
// Flames' embers, smoke, sparks, steam, dust and drips are all one of these.
//
//   {"type": "ParticleSystem",
//    "rate": 12,                     // particles per second while emitting
//    "burst": 0,                     // particles at once on each Play (and when enabled)
//    "maxParticles": 200,
//    "lifetime": 1.6, "lifetimeRandom": 0.3,   // seconds, ± fraction
//    "shapeSize": [0.3, 0, 0.3],     // emission box in local metres (0: a point)
//    "velocity": [0, 0.8, 0], "velocityRandom": [0.1, 0.2, 0.1],  // m/s, local axes, ± per axis
//    "gravity": [0, 0.3, 0],         // m/s² in world axes (up for smoke, down for drops)
//    "drag": 0.5,                    // per second
//    "sizes": [0.1, 0.4],            // metres over life, keys evenly spaced
//    "sizeRandom": 0.2,              // ± fraction
//    "colors": ["#ffd080ff", "#60606080", "#40404000"],  // sRGB + alpha over life
//    "spin": 40,                     // ± degrees per second
//    "space": "World",               // "World": left behind when the object moves; "Local": carried
//    "blend": "Alpha",               // "Additive" (fire, sparks, glow) or "Alpha" (smoke, dust, drops)
//    "texture": "Textures/smoke",    // optional; a soft round spot without one
//    "prewarm": 2,                   // seconds simulated when enabled, so it starts full
//    "seed": 1}                      // same seed, same particles: pictures repeat
//
// Simulated in Update on scaled time (a paused game freezes its particles). The renderer
// draws every enabled system with the blended objects, far to near, each particle a quad.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/ParticleDraw.h"
#include "engine/scene/Component.h"

namespace eng {

class Texture;

enum class ParticleSpace { World, Local };
enum class ParticleBlend { Additive, Alpha };

class ParticleSystem : public Component, public ParticleDraw {
public:
    bool emitting = true;
    float rate = 10;
    int burst = 0;
    int maxParticles = 200;
    float lifetime = 1.5f;
    float lifetimeRandom = 0.2f;
    Vec3 shapeSize{0};
    Vec3 velocity{0, 1, 0};
    Vec3 velocityRandom{0.2f};
    Vec3 gravity{0};
    float drag = 0;
    std::vector<float> sizes{0.1f};
    float sizeRandom = 0;
    std::vector<Color> colors{Color(1, 1, 1, 1)};
    float spin = 0;
    ParticleSpace space = ParticleSpace::World;
    ParticleBlend blend = ParticleBlend::Alpha;
    std::shared_ptr<Texture> texture;
    float prewarm = 0;
    int seed = 1;

    struct Particle {
        Vec3 position;  // world or local, by `space`
        Vec3 velocity;
        float age = 0, life = 1;
        float sizeScale = 1;
        float angle = 0, spin = 0;  // radians, radians per second
    };

    void Play();              // starts emitting and fires the burst
    void Stop();              // no new particles; the living ones finish their lives
    void Clear();             // removes every particle at once
    void Emit(int count);     // adds particles now (up to maxParticles)
    void Simulate(float seconds);  // advances by `seconds` in steps of at most 1/30 s

    int ParticleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& Particles() const { return particles_; }
    // A particle's world position, size (metres) and colour at its age.
    Vec3 WorldPosition(const Particle& p) const;
    float SizeAt(const Particle& p) const;
    Color ColorAt(const Particle& p) const;

    // Four vertices per particle (two triangles: 0 1 2, 0 2 3), facing along -viewForward,
    // ordered far to near from `eye`. Answers the number of particles written.
    int BuildBillboards(Vec3 eye, Vec3 viewRight, Vec3 viewUp, std::vector<ParticleVertex>& out) const override;
    // World box around the living particles (sizes included); false with none.
    bool WorldBounds(Vec3& min, Vec3& max) const override;
    int DrawLayer() const override;
    bool DrawAdditive() const override { return blend == ParticleBlend::Additive; }
    Texture* DrawTexture() const override { return texture.get(); }

    static const std::vector<ParticleSystem*>& All();  // enabled systems

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    float Random01();
    float RandomSigned() { return Random01() * 2 - 1; }
    void Step(float dt);

    std::vector<Particle> particles_;
    float emitDebt_ = 0;  // fractional particles owed by the rate
    uint32_t state_ = 0;
    bool seeded_ = false;
};

}  // namespace eng
