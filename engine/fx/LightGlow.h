#pragma once
// LightGlow: ties a glowing surface (a bulb, a lamp shade, a screen) to the light it stands
// for. The renderer on this object glows with `emissive` while the light is on, in step with
// the light's intensity (so a flickering or dimmed lamp glows less), and not at all while the
// light is off or disabled. `slot` picks the material; -1 makes every slot glow.
//
//   {"name": "bulb", "components": [
//      {"type": "MeshRenderer", "model": "Builtin/Sphere"},
//      {"type": "LightGlow", "light": "../lampLight", "emissive": "#ffd890", "slot": -1}]}
#include "engine/base/Object.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace eng {

class Light;

class LightGlow : public Component {
public:
    Ref<Light> light;                      // path; none: the glow stays at `emissive`
    Color emissive{1, 0.85f, 0.6f, 1};     // sRGB at the light's authored intensity
    float strength = 1;                    // multiplies the glow (values above 1 bloom into white)
    int slot = -1;

    // The glow's scale now: 0 off, 1 at the authored intensity.
    float Level() const;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    float baseIntensity_ = 1;
    float applied_ = -1;
    bool paired_ = false;  // a light was found at Start
};

}  // namespace eng
