#include "engine/render/Light.h"

#include <algorithm>

#include "engine/serialize/FieldIO.h"

namespace eng {

ENG_ENUM_NAMES(LightType, {"Directional", LightType::Directional}, {"Point", LightType::Point},
               {"Spot", LightType::Spot})

// "type" names the component in scene files, so the light's own type is written "lightType":
//   {"type": "Light", "lightType": "Spot", "spotAngle": 60}
ENG_REGISTER_COMPONENT(Light, ENG_NO_BASE, ::eng::MakeField<Light>("lightType", &Light::type), ENG_FIELD(Light, color),
                       ENG_FIELD(Light, intensity), ENG_FIELD(Light, range), ENG_FIELD(Light, spotAngle),
                       ENG_FIELD(Light, shadows), ENG_FIELD(Light, size));

namespace {
std::vector<Light*>& Enabled() {
    static std::vector<Light*> v;
    return v;
}
}  // namespace

const std::vector<Light*>& Light::All() { return Enabled(); }
void Light::OnEnable() { Enabled().push_back(this); }
void Light::OnDisable() { std::erase(Enabled(), this); }

}  // namespace eng
