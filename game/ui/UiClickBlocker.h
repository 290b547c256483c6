#pragma once
// UiClickBlocker: takes the taps on a panel's body so they do not reach a parent that closes
// the panel when its backdrop is tapped.
#include "engine/scene/Component.h"
#include "engine/ui/EventInterfaces.h"

namespace game {

class UiClickBlocker : public eng::Component, public eng::IPointerClickHandler {
public:
    void OnPointerClick(const eng::PointerEventData&) override {}
};

}  // namespace game
