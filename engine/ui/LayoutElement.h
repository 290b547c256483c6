#pragma once
// LayoutElement: sizes a child of a layout group asks for, overriding what its graphics say.
// A negative value means "not set"; ignoreLayout takes the element out of its group.
#include "engine/scene/Component.h"

namespace eng {

class LayoutElement : public Component {
public:
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
};

}  // namespace eng
