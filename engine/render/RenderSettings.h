#pragma once
// RenderSettings: one per scene; the ambient light, fog and surroundings of the room. Colours
// are sRGB. Without one, rooms get a soft neutral ambient and no fog.
//
// Glossy and metal surfaces mirror the surroundings: a gradient from `skyColor` (straight up)
// through `horizonColor` to `groundColor` (straight down). Left out (alpha 0), each follows the
// ambient light, which suits an indoor room:
//   {"type": "RenderSettings", "ambientLight": "#4a4048",
//    "skyColor": "#2a3050", "horizonColor": "#c07050", "groundColor": "#202018"}
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace eng {

class RenderSettings : public Component {
public:
    Color ambientLight{0.32f, 0.30f, 0.28f, 1};
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    float fogDensity = 0;  // exponential-squared fog per metre; 0 = none
    Color skyColor{0, 0, 0, 0};
    Color horizonColor{0, 0, 0, 0};
    Color groundColor{0, 0, 0, 0};

    // The three surroundings colours in use (sRGB): as set, else from the ambient light.
    Color Sky() const;
    Color Horizon() const;
    Color Ground() const;

    // The most recently enabled settings, or null.
    static RenderSettings* Active();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng
