#pragma once
// WaterSurface: the water in a basin, a tank or a flooded floor, which a drain (or a tap) can
// lower (or raise). The object is the surface; its local height is the water level. LowerTo
// moves it there at an even pace; at or below `emptyLevel` the surface is hidden, so an empty
// basin shows its bottom and nothing flickers against it. Draw it with a "water" material.
//
//   {"name": "water", "position": [0, 0.82, 0], "scale": [0.5, 1, 0.35],
//    "components": [{"type": "MeshRenderer", "model": "Builtin/Quad"...} or a thin box,
//                   {"type": "WaterSurface", "emptyLevel": 0.7}]}
//   water->GetComponent<eng::WaterSurface>()->LowerTo(0.7f, 4.0f);  // drains in 4 s
#include <functional>

#include "engine/scene/Component.h"

namespace eng {

class WaterSurface : public Component {
public:
    float emptyLevel = -1e9f;  // local height at which the water is gone (default: never)

    // Moves the level to `level` (local metres) over `seconds` (0: at once). `done` runs when
    // it gets there.
    void LowerTo(float level, float seconds, std::function<void()> done = {});
    float Level() const;
    bool IsMoving() const { return moving_; }
    bool IsEmpty() const;

protected:
    void Awake() override;
    void Update() override;

private:
    void Apply(float level);
    float from_ = 0, to_ = 0, duration_ = 0, elapsed_ = 0;
    bool moving_ = false;
    std::function<void()> done_;
};

}  // namespace eng
