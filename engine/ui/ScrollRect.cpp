/*
 * Scrolls a content element inside a view by drag, wheel, glide or a requested position. The
 * handlers and LateUpdate work out a wanted anchoredPosition, use CalculateOffset to measure how
 * far it would uncover the view, and pass the result to SetContentPosition, which moves the
 * content and reports the change. Bounds are kept in the view's local space and recomputed before
 * use, since either element may have moved. During a drag LateUpdate leaves the position alone;
 * afterwards it glides or springs back.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>
#include <limits>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/serialize/FieldIO.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"

namespace eng {

ENG_ENUM_NAMES(MovementType, {"Unrestricted", MovementType::Unrestricted}, {"Elastic", MovementType::Elastic},
               {"Clamped", MovementType::Clamped})
ENG_REGISTER_COMPONENT(ScrollRect, ENG_NO_BASE, ENG_FIELD(ScrollRect, content), ENG_FIELD(ScrollRect, viewport),
                       ENG_FIELD(ScrollRect, horizontal), ENG_FIELD(ScrollRect, vertical),
                       ENG_FIELD(ScrollRect, movementType), ENG_FIELD(ScrollRect, elasticity),
                       ENG_FIELD(ScrollRect, inertia), ENG_FIELD(ScrollRect, decelerationRate),
                       ENG_FIELD(ScrollRect, scrollSensitivity));

namespace {

// Turns an overshoot into the smaller shift shown, which keeps its sign and levels off towards
// viewSize. In a view 200 wide, 50 becomes about 24.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1 - (1 / ((std::fabs(overStretching) * 0.55f / viewSize) + 1))) * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}

// One step of a critically damped spring, with exp approximating e^-x. From 0 at rest towards 10,
// smoothTime 0.1 and dt 0.02 give about 0.62 and a velocity of about 54. dt must be above zero
// because the clamp below divides by it.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    float exp = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float out = target + (change + temp) * exp;
    // Reaching or passing the target ends there with zero velocity, so the spring does not swing
    // across.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = (out - target) / dt;
    }
    return out;
}

}  // namespace

RectTransform* ScrollRect::View() {
    if (RectTransform* v = viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

void ScrollRect::UpdateBounds() {
    RectTransform* view = View();
    RectTransform* c = content.Get();
    if (!view) return;
    viewBounds_ = view->rect();
    if (!c) {
        contentBounds_ = viewBounds_;
        return;
    }
    Vec3 corners[4];
    c->GetWorldCorners(corners);
    Vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (auto& w : corners) {
        Vec2 p(view->transform->InverseTransformPoint(w));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // Content smaller than the view behaves as if it filled the view from its pivot side.
    Vec2 size = hi - lo, center = (lo + hi) * 0.5f;
    Vec2 excess = viewBounds_.size() - size;
    for (int a = 0; a < 2; a++)
        if (excess[a] > 0) {
            // With pivot 1, a view of 300 and content of 200, the centre drops by 50 as the size
            // grows to 300: the top edge stays put and the slack goes below.
            center[a] -= excess[a] * (c->pivot[a] - 0.5f);
            size[a] = viewBounds_.size()[a];
        }
    contentBounds_ = Rect{center.x - size.x * 0.5f, center.y - size.y * 0.5f, size.x, size.y};
}

// Returns the correction that makes content moved by delta cover the view again, zero on a
// disabled axis. In a view from 0 to 200, content from 0 to 500 moved by 30 gives -30; moved by
// -320 it gives 20.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) {
    UpdateBounds();
    Vec2 offset(0);
    if (movementType == MovementType::Unrestricted) return offset;
    Vec2 lo = contentBounds_.min(), hi = contentBounds_.max();
    Vec2 vlo = viewBounds_.min(), vhi = viewBounds_.max();
    if (horizontal) {
        lo.x += delta.x;
        hi.x += delta.x;
        if (lo.x > vlo.x) offset.x = vlo.x - lo.x;
        else if (hi.x < vhi.x) offset.x = vhi.x - hi.x;
    }
    if (vertical) {
        lo.y += delta.y;
        hi.y += delta.y;
        if (hi.y < vhi.y) offset.y = vhi.y - hi.y;
        else if (lo.y > vlo.y) offset.y = vlo.y - lo.y;
    }
    return offset;
}

void ScrollRect::SetContentPosition(Vec2 p) {
    RectTransform* c = content.Get();
    if (!c) return;
    if (!horizontal) p.x = c->anchoredPosition.x;
    if (!vertical) p.y = c->anchoredPosition.y;
    if (p == c->anchoredPosition) return;
    c->anchoredPosition = p;
    c->SyncTransform();  // bounds read the Transform, so keep it current
    if (onValueChanged) onValueChanged(normalizedPosition());
}

void ScrollRect::OnInitializePotentialDrag(const PointerEventData&) { velocity = Vec2(0); }

void ScrollRect::OnBeginDrag(const PointerEventData& e) {
    RectTransform* view = View();
    if (!view || !content || !IsActiveAndEnabled()) return;
    UpdateBounds();
    if (!view->ScreenPointToLocal(e.position, pointerStart_)) return;
    contentStart_ = content->anchoredPosition;
    dragging_ = true;
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    RectTransform* view = View();
    if (!dragging_ || !view || !content) return;
    Vec2 local;
    if (!view->ScreenPointToLocal(e.position, local)) return;
    // Measured from the start of the drag, not the last event, so damping past an edge does not
    // add up from event to event.
    Vec2 position = contentStart_ + (local - pointerStart_);
    Vec2 offset = CalculateOffset(position - content->anchoredPosition);
    position += offset;
    if (movementType == MovementType::Elastic) {
        // Past an edge the content follows the finger less and less.
        if (offset.x != 0) position.x -= RubberDelta(offset.x, viewBounds_.width);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, viewBounds_.height);
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(const PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(const PointerEventData& e) {
    if (!content || !IsActiveAndEnabled()) return;
    Vec2 delta = e.scrollDelta;
    delta.y *= -1;  // the wheel turned up shows what is above
    if (vertical && !horizontal) {
        // A one-axis view takes the stronger wheel direction: delta (3, 1) on a vertical one
        // scrolls by 3.
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal && !vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    // The wheel never drags past an edge: it stops there.
    Vec2 position = content->anchoredPosition + delta * scrollSensitivity;
    if (movementType != MovementType::Unrestricted) position += CalculateOffset(position - content->anchoredPosition);
    SetContentPosition(position);
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c) return;
    float dt = Time::unscaledDeltaTime();
    if (dt <= 0) return;
    Vec2 offset = CalculateOffset(Vec2(0));
    if (!dragging_ && (offset != Vec2(0) || velocity != Vec2(0))) {
        Vec2 position = c->anchoredPosition;
        for (int a = 0; a < 2; a++) {
            if (movementType == MovementType::Elastic && offset[a] != 0) {
                float speed = velocity[a];
                position[a] = SmoothDamp(c->anchoredPosition[a], c->anchoredPosition[a] + offset[a], speed, elasticity, dt);
                if (std::fabs(speed) < 1) speed = 0;
                velocity[a] = speed;
            } else if (inertia) {
                // The power of dt makes the slowdown independent of frame rate: decelerationRate
                // is the fraction of speed left after one second. Below 1 unit per second the
                // glide stops instead of creeping on.
                velocity[a] *= std::pow(decelerationRate, dt);
                if (std::fabs(velocity[a]) < 1) velocity[a] = 0;
                position[a] += velocity[a] * dt;
            } else {
                velocity[a] = 0;
            }
        }
        if (movementType == MovementType::Clamped) position += CalculateOffset(position - c->anchoredPosition);
        SetContentPosition(position);
    }
    if (dragging_ && inertia) {
        // Blending keeps one jerky frame from deciding the glide: at dt 0.02 the new speed weighs
        // 0.2, and from 0.1 up it replaces the old.
        Vec2 v = (c->anchoredPosition - prevPosition_) / dt;
        velocity = glm::mix(velocity, v, std::min(dt * 10, 1.0f));
    }
    prevPosition_ = c->anchoredPosition;
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity = Vec2(0);
}

Vec2 ScrollRect::normalizedPosition() {
    UpdateBounds();
    Vec2 out(0);
    for (int a = 0; a < 2; a++) {
        float range = contentBounds_.size()[a] - viewBounds_.size()[a];
        if (range <= 0.001f) {
            out[a] = viewBounds_.min()[a] > contentBounds_.min()[a] ? 1.0f : 0.0f;
            continue;
        }
        // 0 is the left or bottom end, 1 the right or top. A view from 0 to 200 with content from
        // -75 to 225 gives 75 / 100 = 0.75.
        out[a] = (viewBounds_.min()[a] - contentBounds_.min()[a]) / range;
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
    RectTransform* c = content.Get();
    if (!c) return;
    UpdateBounds();
    Vec2 position = c->anchoredPosition;
    for (int a = 0; a < 2; a++) {
        float range = contentBounds_.size()[a] - viewBounds_.size()[a];
        if (range <= 0) continue;
        // The inverse of normalizedPosition: 0.75 over a range of 100 wants the content's min edge
        // 75 below the view's, and the position shifts by the difference.
        float wantMin = viewBounds_.min()[a] - math::Clamp01(p[a]) * range;
        position[a] += wantMin - contentBounds_.min()[a];
    }
    SetContentPosition(position);
    // Without this a running glide would carry the content away from the requested place.
    velocity = Vec2(0);
}

}  // namespace eng
