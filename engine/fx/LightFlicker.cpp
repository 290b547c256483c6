/*
 * LightFlicker adds three layers of seeded value noise into a factor and multiplies a remembered
 * intensity by it after the frame's updates. OnEnable stores the light's intensity and local
 * position, LateUpdate writes both from those stored values, and OnDisable puts them back. Since
 * each frame starts from the stored base, errors never build up.
 */
#include "engine/fx/LightFlicker.h"

#include <cmath>

#include "engine/render/Light.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/serialize/FieldIO.h"
#include "engine/time/Time.h"

namespace eng {

ENG_REGISTER_COMPONENT(LightFlicker, ENG_NO_BASE, ENG_FIELD(LightFlicker, amount), ENG_FIELD(LightFlicker, speed),
                       ENG_FIELD(LightFlicker, drift), ENG_FIELD(LightFlicker, seed));

namespace {

float Hash(float n) {
    float x = std::sin(n * 12.9898f) * 43758.5453f;
    return x - std::floor(x);
}

// Smooth value noise in -1..1.
float Noise(float x) {
    float i = std::floor(x), f = x - i;
    // The smoothstep weight has zero slope at both ends, so neighbouring cells join without a
    // kink.
    float u = f * f * (3 - 2 * f);
    return (Hash(i) + (Hash(i + 1) - Hash(i)) * u) * 2 - 1;
}

}  // namespace

float LightFlicker::FactorAt(float t) const {
    float s = static_cast<float>(seed) * 7.31f;
    // The layer weights sum to 1, so the factor stays within 1 ± amount.
    float x = t * speed;
    // A slow swell, a faster flutter and a quick crackle, like a real flame.
    float n = Noise(x * 2.1f + s) * 0.55f + Noise(x * 6.3f + s * 1.7f) * 0.3f + Noise(x * 15.7f + s * 2.9f) * 0.15f;
    return 1 + amount * n;
}

void LightFlicker::OnEnable() {
    if (auto* l = gameObject->GetComponent<Light>()) {
        baseIntensity_ = l->intensity;
        basePosition_ = transform->localPosition();
        captured_ = true;
    }
}

void LightFlicker::OnDisable() {
    if (!captured_) return;
    if (auto* l = gameObject->GetComponent<Light>()) l->intensity = baseIntensity_;
    transform->SetLocalPosition(basePosition_);
    captured_ = false;
}

void LightFlicker::LateUpdate() {
    auto* l = gameObject->GetComponent<Light>();
    if (!l || !captured_) return;
    float t = Time::time();
    // An amount above 1 can make the factor negative; the light then goes dark.
    l->intensity = baseIntensity_ * std::max(FactorAt(t), 0.0f);
    if (drift > 0) {
        float s = static_cast<float>(seed);
        Vec3 d(Noise(t * speed * 3.1f + s * 3.3f), Noise(t * speed * 2.7f + s * 5.1f) * 0.5f, Noise(t * speed * 3.5f + s * 9.7f));
        transform->SetLocalPosition(basePosition_ + d * drift);
    }
}

}  // namespace eng
