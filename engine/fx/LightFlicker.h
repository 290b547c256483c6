#pragma once
// LightFlicker: makes the Light on its object flicker like a flame or a failing bulb. The
// intensity wanders around the authored value by ±`amount` (a fraction) along smooth noise,
// and the light may drift a few centimetres so the shadows it casts tremble. Deterministic
// from scaled time and `seed`, so pictures repeat; the authored values return when disabled.
//
//   {"type": "LightFlicker", "amount": 0.3, "speed": 1.5, "drift": 0.02, "seed": 3}
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace eng {

class LightFlicker : public Component {
public:
    float amount = 0.25f;  // ± fraction of the intensity
    float speed = 1;       // 1 ≈ a campfire; higher is nervous, lower is a slow breathing
    float drift = 0;       // metres the light wanders from its place
    int seed = 1;

    // The flicker factor (1 ± amount) at time t: what Update applies.
    float FactorAt(float t) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    float baseIntensity_ = 1;
    Vec3 basePosition_{0};
    bool captured_ = false;
};

}  // namespace eng
