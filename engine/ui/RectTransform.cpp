/*
 * Turns anchors, pivot and offsets into a size and a position. Sizes are pulled: rect() climbs
 * through the parents until a driving canvas or an element without a parent rectangle ends the
 * climb. Positions are pushed: SyncTransform writes them into the Transform, and the world corners
 * and hit tests read its matrix, so a changed field shows there only after SyncTransform has run.
 * Lookups of the parent and of neighbouring components are cached and checked on use.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <typeinfo>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/serialize/FieldIO.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"

namespace eng {

ENG_REGISTER_COMPONENT(RectTransform, ENG_NO_BASE, ENG_FIELD(RectTransform, anchorMin), ENG_FIELD(RectTransform, anchorMax),
                       ENG_FIELD(RectTransform, pivot), ENG_FIELD(RectTransform, anchoredPosition),
                       ENG_FIELD(RectTransform, sizeDelta));

RectTransform* RectTransform::Find(const GameObject* obj) {
    if (!obj) return nullptr;
    // An exact type test: RectTransform has no subclasses, and this is far cheaper than a cast.
    for (auto& c : obj->Components()) {
        const Component& component = *c;
        if (typeid(component) == typeid(RectTransform) && c->IsAlive()) return static_cast<RectTransform*>(c.get());
    }
    return nullptr;
}

RectTransform* RectTransform::Of(GameObject* obj) {
    if (!obj) return nullptr;
    if (auto* rt = Find(obj)) return rt;
    return obj->AddComponent<RectTransform>();
}

RectTransform* RectTransform::parentRect() const {
    Transform* p = transform ? transform->parent() : nullptr;
    // The last test searches again on each call while the parent has no RectTransform, so one
    // added later is found.
    if (p != cachedParent_ || (p && cachedParentRect_.WasDestroyed()) || (p && !cachedParentRect_)) {
        cachedParent_ = p;
        cachedParentRect_ = p ? Find(p->gameObject) : nullptr;
    }
    return cachedParentRect_.Get();
}

const UiParts& RectTransform::Parts() {
    auto& comps = gameObject->Components();
    auto stale = [](const auto& r) { return r.WasDestroyed(); };
    // Count and buffer address alone can miss a removal followed by an addition, so the cached
    // components are asked too. Text and image need no test: they are the same object as graphic.
    bool dead = stale(parts_.canvas) || stale(parts_.group) || stale(parts_.graphic) || stale(parts_.layoutGroup) ||
                stale(parts_.fitter) || stale(parts_.element) || stale(parts_.rectMask) || stale(parts_.mask);
    if (!dead && parts_.count == comps.size() && parts_.data == comps.data()) return parts_;
    parts_ = UiParts{};
    parts_.count = comps.size();
    parts_.data = comps.data();
    for (auto& c : comps) {
        Component* comp = c.get();
        if (!comp->IsAlive() || comp == this || typeid(*comp) == typeid(Transform)) continue;
        if (auto* g = dynamic_cast<Graphic*>(comp)) {
            if (!parts_.graphic) {
                parts_.graphic = g;
                parts_.text = dynamic_cast<Text*>(g);
                parts_.image = dynamic_cast<Image*>(g);
            }
        } else if (auto* cv = dynamic_cast<Canvas*>(comp)) {
            if (!parts_.canvas) parts_.canvas = cv;
        } else if (auto* cg = dynamic_cast<CanvasGroup*>(comp)) {
            if (!parts_.group) parts_.group = cg;
        } else if (auto* lg = dynamic_cast<LayoutGroup*>(comp)) {
            if (!parts_.layoutGroup) parts_.layoutGroup = lg;
        } else if (auto* f = dynamic_cast<ContentSizeFitter*>(comp)) {
            if (!parts_.fitter) parts_.fitter = f;
        } else if (auto* le = dynamic_cast<LayoutElement*>(comp)) {
            if (!parts_.element) parts_.element = le;
        } else if (auto* rm = dynamic_cast<RectMask2D*>(comp)) {
            if (!parts_.rectMask) parts_.rectMask = rm;
        } else if (auto* m = dynamic_cast<Mask*>(comp)) {
            if (!parts_.mask) parts_.mask = m;
        }
    }
    return parts_;
}

RectTransform::MemoScope::MemoScope() : saved_(activeMemo_) {
    // A nested scope joins the pass already running and shares its remembered rectangles. An
    // outermost one takes a fresh number, which outdates older memos without visiting the
    // elements; numbers start at 1 because 0 means no pass.
    if (!activeMemo_) activeMemo_ = ++nextMemo_;
}
RectTransform::MemoScope::~MemoScope() { activeMemo_ = saved_; }

Rect RectTransform::rect() const {
    if (activeMemo_ && memoPass_ == activeMemo_) return memoRect_;
    Vec2 size;
    if (drivingCanvas_) {
        size = drivingCanvas_->CanvasSize();
    } else {
        RectTransform* parent = parentRect();
        Vec2 parentSize = parent ? parent->rect().size() : Vec2(0);
        // With a parent 800 wide, anchors 0.25 and 0.75 and sizeDelta 20, the width is 800 * 0.5 +
        // 20 = 420. Without a parent, sizeDelta is the whole size.
        size = parentSize * (anchorMax - anchorMin) + sizeDelta;
    }
    Rect r{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    if (activeMemo_) {
        memoPass_ = activeMemo_;
        memoRect_ = r;
    }
    return r;
}

// Moves the min corner and leaves the max corner in place. With pivot 0.5, sizeDelta 100 and
// anchoredPosition 0, setting -30 gives offset 20, sizeDelta 80 and position 10, so the max offset
// is still 50.
void RectTransform::SetOffsetMin(Vec2 v) {
    Vec2 offset = v - offsetMin();
    sizeDelta -= offset;
    anchoredPosition += offset * (Vec2(1) - pivot);
}

void RectTransform::SetOffsetMax(Vec2 v) {
    Vec2 offset = v - offsetMax();
    sizeDelta += offset;
    anchoredPosition += offset * pivot;
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
    int i = static_cast<int>(axis);
    RectTransform* parent = parentRect();
    float parentSize = parent ? parent->rect().size()[i] : 0;
    sizeDelta[i] = size - parentSize * (anchorMax[i] - anchorMin[i]);
}

void RectTransform::Stretch() {
    anchorMin = Vec2(0);
    anchorMax = Vec2(1);
    anchoredPosition = Vec2(0);
    sizeDelta = Vec2(0);
}

Vec2 RectTransform::LocalPivotPosition() const {
    RectTransform* parent = parentRect();
    if (!parent) return anchoredPosition;
    Rect pr = parent->rect();
    // The reference point lies between the anchors at the pivot's fraction. A parent 800 wide with
    // pivot 0.5 starts at -400, so both anchors at 1 give 400.
    Vec2 anchorRef = pr.min() + pr.size() * (anchorMin + (anchorMax - anchorMin) * pivot);
    return anchorRef + anchoredPosition;
}

void RectTransform::GetLocalCorners(Vec3 out[4]) const {
    Rect r = rect();
    out[0] = Vec3(r.xMin(), r.yMin(), 0);
    out[1] = Vec3(r.xMin(), r.yMax(), 0);
    out[2] = Vec3(r.xMax(), r.yMax(), 0);
    out[3] = Vec3(r.xMax(), r.yMin(), 0);
}

void RectTransform::GetWorldCorners(Vec3 out[4]) const {
    GetLocalCorners(out);
    const Mat4& m = transform->localToWorldMatrix();
    for (int i = 0; i < 4; i++) out[i] = Vec3(m * Vec4(out[i], 1));
}

Rect RectTransform::WorldRect() const {
    Vec3 c[4];
    GetWorldCorners(c);
    Vec2 lo(c[0]), hi(c[0]);
    for (int i = 1; i < 4; i++) {
        lo = glm::min(lo, Vec2(c[i]));
        hi = glm::max(hi, Vec2(c[i]));
    }
    return Rect::MinMax(lo, hi);
}

bool RectTransform::ScreenPointToLocal(Vec2 screen, Vec2& local) const {
    // A ray into the screen (+z) against the plane of the rectangle.
    const Mat4& m = transform->localToWorldMatrix();
    // The first two columns are the rectangle's axes in world space; a zero scale on either leaves
    // no normal, so the call fails with local untouched.
    Vec3 n = glm::cross(Vec3(m[0]), Vec3(m[1]));
    float len = glm::length(n);
    if (len < 1e-8f) return false;
    n /= len;
    if (std::fabs(n.z) < 1e-5f) return false;
    Vec3 origin(screen, 0), p0(m[3]);
    float t = glm::dot(p0 - origin, n) / n.z;
    Vec3 hit = origin + Vec3(0, 0, t);
    Vec4 l = glm::inverse(m) * Vec4(hit, 1);
    local = Vec2(l);
    return true;
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
    Vec2 local;
    return ScreenPointToLocal(screen, local) && rect().Contains(local);
}

// A move is the difference between the Transform and the value last written here: written x 10 and
// found 25 adds 15 to anchoredPosition. The first call has nothing to compare with, so synced_
// keeps the Transform's starting position out of it.
void RectTransform::SyncTransform() {
    if (!transform) return;
    Vec3 cur = transform->localPosition();
    // Someone moved the Transform since we wrote it: keep their move.
    if (synced_ && cur != written_) anchoredPosition += Vec2(cur) - Vec2(written_);
    Vec2 p = LocalPivotPosition();
    Vec3 target(p, cur.z);
    if (target != cur) transform->SetLocalPosition(target);
    written_ = transform->localPosition();
    synced_ = true;
}

void RectTransform::Awake() {
    if (Canvas* c = Parts().canvas.Get()) c->Drive();
    else SyncTransform();
}

void RectTransform::OnDestroy() { drivingCanvas_ = nullptr; }

}  // namespace eng
