#include "engine/render/RenderSettings.h"

#include <algorithm>

#include "engine/serialize/FieldIO.h"

namespace eng {

ENG_REGISTER_COMPONENT(RenderSettings, ENG_NO_BASE, ENG_FIELD(RenderSettings, ambientLight),
                       ENG_FIELD(RenderSettings, fogColor), ENG_FIELD(RenderSettings, fogDensity));

namespace {
std::vector<RenderSettings*>& Enabled() {
    static std::vector<RenderSettings*> v;
    return v;
}
}  // namespace

RenderSettings* RenderSettings::Active() { return Enabled().empty() ? nullptr : Enabled().back(); }
void RenderSettings::OnEnable() { Enabled().push_back(this); }
void RenderSettings::OnDisable() { std::erase(Enabled(), this); }

}  // namespace eng
