#pragma once
// UIEventListener: the one way the game hears taps and presses on UI elements (and on any
// object the UI event system reaches). Each slot holds at most one callback; setting a slot
// replaces what it held. Every tap also plays the "button" sound.
#include <functional>

#include "engine/scene/Component.h"
#include "engine/ui/EventInterfaces.h"

namespace game {

class UIEventListener : public eng::Component,
                        public eng::IPointerClickHandler,
                        public eng::IPointerDownHandler,
                        public eng::IPointerEnterHandler,
                        public eng::IPointerExitHandler,
                        public eng::IPointerUpHandler,
                        public eng::ISelectHandler,
                        public eng::IUpdateSelectedHandler {
public:
    // Receives the listener's own object.
    using VoidDelegate = std::function<void(eng::GameObject* go)>;

    VoidDelegate onClick;
    VoidDelegate onDown;
    VoidDelegate onEnter;
    VoidDelegate onExit;
    VoidDelegate onUp;
    VoidDelegate onSelect;
    VoidDelegate onUpdateSelect;

    // The listener of go, added when it has none (with a ScaleUiButton when addButtonAnim).
    // An existing listener is answered as it is; addButtonAnim then has no effect. Null only
    // for a null go.
    static UIEventListener* Get(eng::GameObject* go, bool addButtonAnim = false);

    void OnPointerClick(const eng::PointerEventData& eventData) override;
    void OnPointerDown(const eng::PointerEventData& eventData) override;
    void OnPointerEnter(const eng::PointerEventData& eventData) override;
    void OnPointerExit(const eng::PointerEventData& eventData) override;
    void OnPointerUp(const eng::PointerEventData& eventData) override;
    void OnSelect(const eng::BaseEventData& eventData) override;
    void OnUpdateSelected(const eng::BaseEventData& eventData) override;
};

}  // namespace game
