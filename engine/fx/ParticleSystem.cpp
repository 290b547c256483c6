/*
 * Simulates particles on the CPU and turns them into camera-facing quads. Enabling a system lists
 * it for drawing, fires its burst and runs the prewarm; after that Update feeds frame time to
 * Simulate, which cuts it into short calls of Step. Step moves and ages the living, removes the
 * expired, then emits new ones through Emit. BuildBillboards and WorldBounds only read the result,
 * working out size and colour from each particle's age. Positions are in world or object space
 * depending on `space`, so readers go through WorldPosition.
 */
#include "engine/fx/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/serialize/FieldIO.h"
#include "engine/time/Time.h"

namespace eng {

ENG_ENUM_NAMES(ParticleSpace, {"World", ParticleSpace::World}, {"Local", ParticleSpace::Local})
ENG_ENUM_NAMES(ParticleBlend, {"Additive", ParticleBlend::Additive}, {"Alpha", ParticleBlend::Alpha})

ENG_REGISTER_COMPONENT(ParticleSystem, ENG_NO_BASE, ENG_FIELD(ParticleSystem, emitting), ENG_FIELD(ParticleSystem, rate),
                       ENG_FIELD(ParticleSystem, burst), ENG_FIELD(ParticleSystem, maxParticles),
                       ENG_FIELD(ParticleSystem, lifetime), ENG_FIELD(ParticleSystem, lifetimeRandom),
                       ENG_FIELD(ParticleSystem, shapeSize), ENG_FIELD(ParticleSystem, velocity),
                       ENG_FIELD(ParticleSystem, velocityRandom), ENG_FIELD(ParticleSystem, gravity),
                       ENG_FIELD(ParticleSystem, drag), ENG_FIELD(ParticleSystem, sizes),
                       ENG_FIELD(ParticleSystem, sizeRandom), ENG_FIELD(ParticleSystem, colors),
                       ENG_FIELD(ParticleSystem, spin), ENG_FIELD(ParticleSystem, space),
                       ENG_FIELD(ParticleSystem, blend), ENG_FIELD(ParticleSystem, texture),
                       ENG_FIELD(ParticleSystem, prewarm), ENG_FIELD(ParticleSystem, seed));

namespace {

std::vector<ParticleSystem*>& Enabled() {
    static std::vector<ParticleSystem*> v;
    return v;
}

// Evenly spaced keys over life; t in 0..1.
template <class T, class L>
T Keyed(const std::vector<T>& keys, float t, T fallback, L lerp) {
    if (keys.empty()) return fallback;
    if (keys.size() == 1) return keys[0];
    // With three keys, t = 0.75 gives x = 1.5: halfway between keys 1 and 2. The clamp matters
    // because a newborn's head start in Step can exceed a very short life.
    float x = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(keys.size() - 1);
    // At t = 1 x lands on the last key; the limit keeps i + 1 inside the list and the blend then
    // is exactly 1.
    size_t i = std::min(static_cast<size_t>(x), keys.size() - 2);
    return lerp(keys[i], keys[i + 1], x - static_cast<float>(i));
}

constexpr float MAX_STEP = 1.0f / 30.0f;

}  // namespace

const std::vector<ParticleSystem*>& ParticleSystem::All() { return Enabled(); }

int ParticleSystem::DrawLayer() const { return gameObject->layer; }

float ParticleSystem::Random01() {
    if (!seeded_) {
        // The seed is read once, at the first draw. Clearing or enabling again carries on with the
        // sequence rather than restarting it.
        state_ = static_cast<uint32_t>(seed) * 2654435761u + 0x9e3779b9u;
        // Zero must be avoided: the xorshift below would stay at zero for ever.
        if (state_ == 0) state_ = 1;
        seeded_ = true;
    }
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The top 24 bits fit a float exactly, so the result is at least 0 and always below 1.
    return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::OnEnable() {
    Enabled().push_back(this);
    Show();
    // The burst comes before the prewarm so that its particles age along with the rest.
    if (emitting && burst > 0) Emit(burst);
    if (prewarm > 0 && emitting) Simulate(prewarm);
}

void ParticleSystem::OnDisable() {
    // The list holds raw pointers, so a system has to leave it when disabled.
    std::erase(Enabled(), this);
    Hide();
    // Shown again later, it starts afresh rather than with particles frozen mid-air.
    Clear();
}

void ParticleSystem::Play() {
    emitting = true;
    if (burst > 0) Emit(burst);
}

void ParticleSystem::Stop() { emitting = false; }

void ParticleSystem::Clear() {
    particles_.clear();
    emitDebt_ = 0;
}

void ParticleSystem::Emit(int count) {
    // Negative if maxParticles was lowered below the living count; the loop then adds nothing, and
    // no particle is removed.
    int room = std::max(maxParticles, 0) - ParticleCount();
    count = std::min(count, room);
    for (int i = 0; i < count; i++) {
        Particle p;
        Vec3 local(RandomSigned() * shapeSize.x * 0.5f, RandomSigned() * shapeSize.y * 0.5f,
                   RandomSigned() * shapeSize.z * 0.5f);
        Vec3 v = velocity + Vec3(RandomSigned(), RandomSigned(), RandomSigned()) * velocityRandom;
        // World particles take the object's placement now and no longer follow it; local ones are
        // transformed each time they are read.
        if (space == ParticleSpace::World) {
            p.position = transform->TransformPoint(local);
            p.velocity = transform->TransformDirection(v);
        } else {
            p.position = local;
            p.velocity = v;
        }
        // A lifetime of 1.6 with a random part of 0.3 gives 1.12 to 2.08 seconds. The floor keeps
        // age / life from dividing by zero.
        p.life = std::max(lifetime * (1 + RandomSigned() * lifetimeRandom), 0.01f);
        p.sizeScale = std::max(1 + RandomSigned() * sizeRandom, 0.0f);
        p.angle = Random01() * 2 * math::PI;
        p.spin = RandomSigned() * spin * math::DEG2RAD;
        particles_.push_back(p);
    }
}

void ParticleSystem::Step(float dt) {
    // Gravity is in world axes; a local system feels it turned into its own.
    Vec3 g = space == ParticleSpace::World ? gravity : transform->InverseTransformDirection(gravity);
    // Exponential decay makes the drag independent of step length: two half steps slow a particle
    // by the same factor as one whole step.
    float keep = drag > 0 ? std::exp(-drag * dt) : 1.0f;
    for (Particle& p : particles_) {
        p.age += dt;
        // Velocity is updated first and the new value moves the particle.
        p.velocity = (p.velocity + g * dt) * keep;
        p.position += p.velocity * dt;
        p.angle += p.spin * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
    if (emitting && rate > 0) {
        // At rate 12 and steps of 1/30 s the debt grows by 0.4: after 0.4 and 0.8 it reaches 1.2,
        // one particle is born and 0.2 is carried over.
        emitDebt_ += rate * dt;
        int n = static_cast<int>(emitDebt_);
        // The whole part is paid off even if Emit finds no room, so births missed at the limit are
        // not made up later in a clump.
        emitDebt_ -= static_cast<float>(n);
        // Born spread over the step, so a slow frame gives no visible clump.
        size_t first = particles_.size();
        Emit(n);
        for (size_t i = first; i < particles_.size(); i++) {
            // With two births the head starts are a quarter and three quarters of the step.
            float back = dt * (static_cast<float>(i - first) + 0.5f) / static_cast<float>(std::max(n, 1));
            Particle& p = particles_[i];
            p.age = back;
            p.position += p.velocity * back;
        }
    }
}

void ParticleSystem::Simulate(float seconds) {
    // The small threshold stops rounding leftovers from costing another step; zero or negative
    // time does nothing.
    while (seconds > 1e-6f) {
        float dt = std::min(seconds, MAX_STEP);
        Step(dt);
        seconds -= dt;
    }
}

// After a long stall at most a quarter of a second is simulated, which is eight steps.
void ParticleSystem::Update() { Simulate(std::min(Time::deltaTime(), 0.25f)); }

Vec3 ParticleSystem::WorldPosition(const Particle& p) const {
    return space == ParticleSpace::World ? p.position : transform->TransformPoint(p.position);
}

float ParticleSystem::SizeAt(const Particle& p) const {
    float s = Keyed(sizes, p.age / p.life, 0.1f, [](float a, float b, float t) { return a + (b - a) * t; });
    // Local sizes grow with the object, judged by its x scale alone; world sizes are already in
    // metres.
    if (space == ParticleSpace::Local) s *= transform->lossyScale().x;
    return s * p.sizeScale;
}

Color ParticleSystem::ColorAt(const Particle& p) const {
    return Keyed(colors, p.age / p.life, Color::White(), [](Color a, Color b, float t) { return Lerp(a, b, t); });
}

int ParticleSystem::BuildBillboards(Vec3 eye, Vec3 right, Vec3 up, std::vector<ParticleVertex>& out) const {
    size_t n = particles_.size();
    std::vector<std::pair<float, uint32_t>> order(n);
    for (size_t i = 0; i < n; i++) {
        Vec3 d = WorldPosition(particles_[i]) - eye;
        // Squared distance sorts the same way and saves the root.
        order[i] = {glm::dot(d, d), static_cast<uint32_t>(i)};
    }
    // Blending needs the far ones first. Being stable, the sort leaves equally distant particles
    // in birth order, so they do not swap from frame to frame.
    std::stable_sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first > b.first; });
    // Vertices are appended; whatever the caller already had in `out` stays.
    out.reserve(out.size() + n * 4);
    static const Vec2 corners[4] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    for (auto& [dist, i] : order) {
        const Particle& p = particles_[i];
        Vec3 c = WorldPosition(p);
        float half = SizeAt(p) * 0.5f;
        float cs = std::cos(p.angle), sn = std::sin(p.angle);
        Color col = ColorAt(p);
        Vec4 colour(col.r, col.g, col.b, col.a);
        for (const Vec2& k : corners) {
            // Only the corner is turned, while the texture coordinates use the unturned one, so
            // the picture spins with its quad.
            Vec2 r(k.x * cs - k.y * sn, k.x * sn + k.y * cs);
            out.push_back({c + (right * r.x + up * r.y) * half, Vec2(k.x * 0.5f + 0.5f, k.y * 0.5f + 0.5f), colour});
        }
    }
    return static_cast<int>(n);
}

bool ParticleSystem::WorldBounds(Vec3& lo, Vec3& hi) const {
    if (particles_.empty()) return false;
    bool first = true;
    for (const Particle& p : particles_) {
        Vec3 c = WorldPosition(p);
        float r = SizeAt(p) * 0.75f;  // a spun square's corner reaches √2/2 of its size
        // The first particle sets the box outright, so the values passed in do not matter; with no
        // particles they are left untouched.
        lo = first ? c - r : glm::min(lo, c - r);
        hi = first ? c + r : glm::max(hi, c + r);
        first = false;
    }
    return true;
}

}  // namespace eng
