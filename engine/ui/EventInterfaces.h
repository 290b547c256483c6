#pragma once
// Handler interfaces: a component implements the ones it wants. The EventSystem sends each
// event to the hit object, or to its nearest parent with a handler of that kind, and calls
// every enabled handler of that kind on that one object.
#include "engine/ui/EventData.h"

namespace eng {

class IEventHandler {
public:
    virtual ~IEventHandler() = default;
};

class IPointerEnterHandler : public virtual IEventHandler {
public:
    virtual void OnPointerEnter(const PointerEventData& e) = 0;
};
class IPointerExitHandler : public virtual IEventHandler {
public:
    virtual void OnPointerExit(const PointerEventData& e) = 0;
};
class IPointerDownHandler : public virtual IEventHandler {
public:
    virtual void OnPointerDown(const PointerEventData& e) = 0;
};
class IPointerUpHandler : public virtual IEventHandler {
public:
    virtual void OnPointerUp(const PointerEventData& e) = 0;
};
// Press and release on the same element, without a drag in between.
class IPointerClickHandler : public virtual IEventHandler {
public:
    virtual void OnPointerClick(const PointerEventData& e) = 0;
};
class IInitializePotentialDragHandler : public virtual IEventHandler {
public:
    virtual void OnInitializePotentialDrag(const PointerEventData& e) = 0;
};
class IBeginDragHandler : public virtual IEventHandler {
public:
    virtual void OnBeginDrag(const PointerEventData& e) = 0;
};
class IDragHandler : public virtual IEventHandler {
public:
    virtual void OnDrag(const PointerEventData& e) = 0;
};
class IEndDragHandler : public virtual IEventHandler {
public:
    virtual void OnEndDrag(const PointerEventData& e) = 0;
};
class IScrollHandler : public virtual IEventHandler {
public:
    virtual void OnScroll(const PointerEventData& e) = 0;
};
class ISelectHandler : public virtual IEventHandler {
public:
    virtual void OnSelect(const BaseEventData& e) = 0;
};
class IDeselectHandler : public virtual IEventHandler {
public:
    virtual void OnDeselect(const BaseEventData& e) = 0;
};
// Every frame, to the selected object.
class IUpdateSelectedHandler : public virtual IEventHandler {
public:
    virtual void OnUpdateSelected(const BaseEventData& e) = 0;
};

}  // namespace eng
