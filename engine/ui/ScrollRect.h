#pragma once
// ScrollRect: a scroll view. Dragging inside it moves `content` (a RectTransform under
// `viewport`, which usually carries a RectMask2D) along the enabled axes. At the edges the
// content stretches elastically and springs back (Elastic), stops (Clamped) or goes on
// (Unrestricted); let go while moving it glides on and slows down (inertia). The mouse wheel
// scrolls it by scrollSensitivity pixels a notch. Content smaller than the view stays put at
// its pivot side (a list anchored at the top stays at the top).
#include <functional>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Rect.h"

namespace eng {

class RectTransform;

enum class MovementType { Unrestricted, Elastic, Clamped };

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // null: this object's own rectangle
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;         // seconds to spring back
    bool inertia = true;
    float decelerationRate = 0.135f; // velocity left after one second
    float scrollSensitivity = 40;    // pixels per wheel notch
    Vec2 velocity{0};                // canvas units per second

    std::function<void(Vec2)> onValueChanged;  // normalized position

    // 0..1 on each axis: 0 shows the left / bottom end, 1 the right / top end.
    Vec2 normalizedPosition();
    void SetNormalizedPosition(Vec2 p);
    float verticalNormalizedPosition() { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition(Vec2(normalizedPosition().x, v)); }
    float horizontalNormalizedPosition() { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition(Vec2(v, normalizedPosition().y)); }
    void StopMovement() { velocity = Vec2(0); }
    bool isDragging() const { return dragging_; }

    void OnInitializePotentialDrag(const PointerEventData& e) override;
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;
    void OnScroll(const PointerEventData& e) override;

    // The offset that would bring the content back inside the view after moving it by delta.
    Vec2 CalculateOffset(Vec2 delta);

protected:
    void LateUpdate() override;
    void OnDisable() override;

private:
    RectTransform* View();
    void UpdateBounds();
    void SetContentPosition(Vec2 p);
    Rect viewBounds_, contentBounds_;
    Vec2 pointerStart_{0}, contentStart_{0}, prevPosition_{0};
    bool dragging_ = false;
};

}  // namespace eng
