/*
 * Picks the settings in force and works out the sky, horizon and ground colours, taking each from
 * the ambient light unless its own alpha is above zero. Components join a list when enabled, and
 * the last in it is the active one.
 */
#include "engine/render/RenderSettings.h"

#include <algorithm>

#include "engine/serialize/FieldIO.h"

namespace eng {

ENG_REGISTER_COMPONENT(RenderSettings, ENG_NO_BASE, ENG_FIELD(RenderSettings, ambientLight),
                       ENG_FIELD(RenderSettings, fogColor), ENG_FIELD(RenderSettings, fogDensity),
                       ENG_FIELD(RenderSettings, skyColor), ENG_FIELD(RenderSettings, horizonColor),
                       ENG_FIELD(RenderSettings, groundColor));

namespace {
// Capped at 1, so a channel of 0.95 times 1.1 gives 1, not 1.045; the result is opaque whatever
// alpha came in.
Color Scaled(Color c, float k) { return {std::min(c.r * k, 1.0f), std::min(c.g * k, 1.0f), std::min(c.b * k, 1.0f), 1}; }
}  // namespace

Color RenderSettings::Sky() const { return skyColor.a > 0 ? skyColor : Scaled(ambientLight, 1.1f); }
Color RenderSettings::Horizon() const { return horizonColor.a > 0 ? horizonColor : ambientLight; }
Color RenderSettings::Ground() const { return groundColor.a > 0 ? groundColor : Scaled(ambientLight, 0.55f); }

namespace {
std::vector<RenderSettings*>& Enabled() {
    static std::vector<RenderSettings*> v;
    return v;
}
}  // namespace

// With A and then B enabled, B is active; disabling B hands over to A.
RenderSettings* RenderSettings::Active() { return Enabled().empty() ? nullptr : Enabled().back(); }
void RenderSettings::OnEnable() { Enabled().push_back(this); }
void RenderSettings::OnDisable() { std::erase(Enabled(), this); }

}  // namespace eng
