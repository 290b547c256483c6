#pragma once
// CanvasGroup: alpha and raycast switches for a whole subtree.
// alpha multiplies into every graphic below (and into nested groups unless they set
// ignoreParentGroups). With blocksRaycasts off the subtree is invisible to pointers: taps go
// to whatever lies below. With interactable off the subtree still catches pointers (so taps
// never fall through a disabled panel) but no events are delivered to its handlers.
#include "engine/scene/Component.h"

namespace eng {

class CanvasGroup : public Component {
public:
    float alpha = 1;  // 0..1
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

}  // namespace eng
