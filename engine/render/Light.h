#pragma once
// Light: directional (along its forward, +Z), point, or spot (a cone along its forward).
// Colours are sRGB as authored; the renderer lights in linear space. Point and spot light
// falls off smoothly to nothing at `range`. Baked, a point or spot light gives what the real-time
// falloff gives at half its range (2 m at most) and falls as cos θ / r² about it (and to nothing
// at `range`). In scene files the type is "lightType" (the key
// "type" already names the component): {"type": "Light", "lightType": "Spot"}.
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace eng {

enum class LightType { Directional, Point, Spot };

class Light : public Component {
public:
    LightType type = LightType::Point;
    Color color{1, 1, 1, 1};
    float intensity = 1;
    float range = 10;      // metres (point and spot)
    float spotAngle = 30;  // full cone angle, degrees (spot)
    bool shadows = false;  // the first enabled light with shadows on (directional or spot) casts them
    // Metres: the radius of the lamp (point, spot), or of the sun's disc seen from 1 m away
    // (directional). The baked light's shadows soften with it.
    float size = 0.08f;

    static const std::vector<Light*>& All();  // enabled lights

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng
