/*
 * Keeps a flame moving with independent chains of short tweens, one for the scale and one for each
 * renderer and light. OnEnable records the resting values and starts the chains; each Step method
 * picks a new target around its resting value and calls itself again when the tween completes.
 * OnDisable kills the tweens and puts the resting values back. tweens_ holds the scale first, then
 * the renderers, then the lights, and the Step methods rely on that layout.
 */
#include "game/interactive/FlameFlicker.h"

#include <functional>

#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/serialize/FieldIO.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/ValueTween.h"

namespace game {

float FlameFlicker::Next(float lo, float hi) {
    // Unsigned arithmetic wraps at 32 bits by definition, so the overflow here is harmless and
    // intended.
    seed_ = seed_ * 1664525u + 1013904223u;
    // The top 24 bits fit a float exactly and give a fraction from 0 to just under 1. If seed_ >>
    // 8 is 8388608, the fraction is 0.5 and the result lies midway between lo and hi.
    return lo + (hi - lo) * static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
}

void FlameFlicker::OnEnable() {
    // Seeding from the path gives differently placed flames their own rhythm, and the same flame
    // restarts its sequence at each enable.
    seed_ = static_cast<uint32_t>(std::hash<std::string>{}(transform->GetPath())) | 1u;
    // Resting values must be read before any Step call, since every target is computed from them
    // and OnDisable writes them back.
    baseScale_ = transform->localScale();
    renderers_.clear();
    baseAlpha_.clear();
    for (eng::MeshRenderer* r : gameObject->GetComponentsInChildren<eng::MeshRenderer>(true)) {
        renderers_.emplace_back(r);
        baseAlpha_.push_back(r->color.a);
    }
    lights_.clear();
    baseIntensity_.clear();
    for (eng::Light* l : gameObject->GetComponentsInChildren<eng::Light>(true)) {
        lights_.emplace_back(l);
        baseIntensity_.push_back(l->intensity);
    }
    // Sized before the first step because each Step method stores its tween by index.
    tweens_.assign(1 + renderers_.size() + lights_.size(), nullptr);
    StepScale();
    for (size_t i = 0; i < renderers_.size(); ++i) StepAlpha(i);
    for (size_t i = 0; i < lights_.size(); ++i) StepLight(i);
}

void FlameFlicker::OnDisable() {
    // Tweens die before the values are restored; one still running could write over them.
    for (auto& t : tweens_)
        if (t) t->Kill();
    tweens_.clear();
    transform->SetLocalScale(baseScale_);
    for (size_t i = 0; i < renderers_.size(); ++i)
        if (auto* r = renderers_[i].Get()) r->color.a = baseAlpha_[i];
    for (size_t i = 0; i < lights_.size(); ++i)
        if (auto* l = lights_[i].Get()) l->intensity = baseIntensity_[i];
}

void FlameFlicker::StepScale() {
    // With scaleAmount 0.12 the height factor runs from 0.88 to 1.12 and the width factor from
    // 0.94 to 1.06. Targets always start from baseScale_, so errors do not build up over the
    // steps.
    const float h = 1 + Next(-scaleAmount, scaleAmount);
    const float w = 1 + Next(-scaleAmount, scaleAmount) * 0.5f;
    // With period 0.16 a step lasts about 0.096 to 0.224 seconds.
    auto t = eng::tween::DOScale(transform, baseScale_ * eng::Vec3(w, h, w), Next(0.6f, 1.4f) * period);
    t->SetEase(eng::Ease::InOutSine).SetLink(this).OnComplete([this] { StepScale(); });
    tweens_[0] = t;
}

void FlameFlicker::StepAlpha(size_t i) {
    eng::MeshRenderer* r = renderers_[i].Get();
    // A renderer that is gone ends its own chain here; the others go on.
    if (!r) return;
    // The swing leans towards dimmer: with base alpha 1 and alphaAmount 0.3 it spans 0.7 to 1.09,
    // and the clamp cuts the top to 1.
    const float to = glm::clamp(baseAlpha_[i] * (1 + Next(-alphaAmount, alphaAmount * 0.3f)), 0.0f, 1.0f);
    eng::Ref<eng::MeshRenderer> ref(r);
    auto t = eng::tween::To<float>(
        r, [ref] { return ref ? ref->color.a : 0.0f; },
        [ref](float a) {
            if (ref) ref->color.a = a;
        },
        to, Next(0.6f, 1.4f) * period);
    t->SetEase(eng::Ease::InOutSine).SetLink(this).OnComplete([this, i] { StepAlpha(i); });
    tweens_[1 + i] = t;
}

void FlameFlicker::StepLight(size_t i) {
    eng::Light* l = lights_[i].Get();
    if (!l) return;
    // Intensity has no upper clamp: a base of 2 with lightAmount 0.35 gives 1.3 to 2.35.
    const float to = baseIntensity_[i] * (1 + Next(-lightAmount, lightAmount * 0.5f));
    eng::Ref<eng::Light> ref(l);
    auto t = eng::tween::To<float>(
        l, [ref] { return ref ? ref->intensity : 0.0f; },
        [ref](float v) {
            if (ref) ref->intensity = v;
        },
        to, Next(0.4f, 1.2f) * period);
    t->SetEase(eng::Ease::InOutSine).SetLink(this).OnComplete([this, i] { StepLight(i); });
    // With two renderers the first light lands at index 3, after the scale at 0 and the renderers
    // at 1 and 2.
    tweens_[1 + renderers_.size() + i] = t;
}

ENG_REGISTER_COMPONENT(FlameFlicker, ENG_NO_BASE, ENG_FIELD(FlameFlicker, scaleAmount),
                       ENG_FIELD(FlameFlicker, alphaAmount), ENG_FIELD(FlameFlicker, lightAmount),
                       ENG_FIELD(FlameFlicker, period));

}  // namespace game
