/*
 * LightGlow turns the paired light's present intensity into a multiple of its intensity at Start,
 * and writes the scaled emissive colour into the renderer's materials when that multiple changes.
 */
#include "engine/fx/LightGlow.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/serialize/FieldIO.h"

namespace eng {

ENG_REGISTER_COMPONENT(LightGlow, ENG_NO_BASE, ENG_FIELD(LightGlow, light), ENG_FIELD(LightGlow, emissive),
                       ENG_FIELD(LightGlow, strength), ENG_FIELD(LightGlow, slot));

void LightGlow::Start() {
    if (Light* l = light.Get()) {
        // The floor keeps Level from dividing by zero when the light starts at 0.
        baseIntensity_ = std::max(l->intensity, 1e-4f);
        paired_ = true;
    }
}

float LightGlow::Level() const {
    if (!paired_) return 1;
    Light* l = light.Get();
    if (!l || !l->IsActiveAndEnabled()) return 0;  // off, or its lamp is gone
    return std::max(l->intensity, 0.0f) / baseIntensity_;
}

void LightGlow::LateUpdate() {
    auto* r = gameObject->GetComponent<MeshRenderer>();
    if (!r) return;
    float k = Level() * strength;
    // Comparing with the last written value lets slow changes add up until they show. applied_
    // starts at -1, so the first glow of 0 or more is written.
    if (std::abs(k - applied_) < 1e-3f) return;
    applied_ = k;
    Color c(emissive.r * k, emissive.g * k, emissive.b * k, 1);
    int first = slot < 0 ? 0 : slot, last = slot < 0 ? r->materialCount() - 1 : slot;
    for (int i = first; i <= last; i++)
        if (Material* m = r->material(i)) m->emissive = c;
}

}  // namespace eng
