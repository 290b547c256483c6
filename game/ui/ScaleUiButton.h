#pragma once
// ScaleUiButton: the press animation of buttons. Hooks onDown/onUp of its object's listener
// before its first frame; until then a press does not shrink the object.
#include "engine/scene/Component.h"

namespace game {

class ScaleUiButton : public eng::Component {
public:
    float pressScale = 0.95f;  // uniform scale while pressed

    void OnDown(eng::GameObject* obj);
    // Back to scale 1 on all axes, whatever the template scale was.
    void OnUp(eng::GameObject* obj);

protected:
    void Start() override;
};

}  // namespace game
