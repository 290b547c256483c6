#pragma once
// ContentSizeFitter: sizes its own rectangle to what its content asks for (a text's preferred
// size, a layout group's total), per axis, keeping the anchors. Used on scroll contents.
#include "engine/scene/Component.h"

namespace eng {

enum class FitMode { Unconstrained, MinSize, PreferredSize };

class ContentSizeFitter : public Component {
public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
};

}  // namespace eng
