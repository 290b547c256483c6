#pragma once
// FlameFlicker: makes a flame object live while it is shown. Its own scale breathes, the flame
// renderers below it pulse in alpha and the lights below it flicker in intensity, each by a
// chain of short tweens to irregular values. Everything returns to its resting values when the
// flame is hidden. Used on the fire effects of Fire and GasStove.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Object.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace eng {
class Light;
class MeshRenderer;
class Tween;
}  // namespace eng

namespace game {

class FlameFlicker : public eng::Component {
public:
    float scaleAmount = 0.12f;  // relative swing of the height (width swings half as much)
    float alphaAmount = 0.3f;   // relative swing of the renderers' alpha
    float lightAmount = 0.35f;  // relative swing of the lights' intensity
    float period = 0.16f;       // seconds, mean length of one flicker step

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float Next(float lo, float hi);  // deterministic noise, so pictures repeat run to run
    void StepScale();
    void StepAlpha(size_t i);
    void StepLight(size_t i);

    uint32_t seed_ = 1;
    eng::Vec3 baseScale_{1};
    std::vector<eng::Ref<eng::MeshRenderer>> renderers_;
    std::vector<float> baseAlpha_;
    std::vector<eng::Ref<eng::Light>> lights_;
    std::vector<float> baseIntensity_;
    std::vector<std::shared_ptr<eng::Tween>> tweens_;
};

}  // namespace game
