#pragma once
// RenderSettings: one per scene; the ambient light and fog of the room. Colours are sRGB.
// Without one, rooms get a soft neutral ambient and no fog.
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace eng {

class RenderSettings : public Component {
public:
    Color ambientLight{0.32f, 0.30f, 0.28f, 1};
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    float fogDensity = 0;  // exponential-squared fog per metre; 0 = none

    // The most recently enabled settings, or null.
    static RenderSettings* Active();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng
