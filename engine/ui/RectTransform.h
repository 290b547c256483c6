#pragma once
// RectTransform: the rectangle of a UI element, beside its Transform, which it drives.
//
// Same meaning as the usual anchored rectangles: the anchors are fractions of the parent's
// rectangle, the pivot a fraction of this one; the size is parentSize * (anchorMax -
// anchorMin) + sizeDelta, and the pivot sits at the anchor reference point plus
// anchoredPosition. The UI layout step (each frame, and when the object wakes) writes the
// local x and y of the Transform from these fields; rotation, scale and z stay the Transform's.
// Code that moves the Transform directly (a tween, SetPosition) is honoured: the next layout
// step folds the move into anchoredPosition instead of undoing it.
// A root Canvas drives its own RectTransform to cover the screen.
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/Rect.h"

namespace eng {

class Canvas;
class CanvasGroup;
class ContentSizeFitter;
class Graphic;
class LayoutElement;
class LayoutGroup;
class Mask;
class RectMask2D;
class Text;
class Image;

// The UI components of one object, found once and kept until its components change (the
// per-frame walks would otherwise search the component list many times over).
struct UiParts {
    Ref<Canvas> canvas;
    Ref<CanvasGroup> group;
    Ref<Graphic> graphic;  // the first one
    Ref<Text> text;
    Ref<Image> image;
    Ref<LayoutGroup> layoutGroup;
    Ref<ContentSizeFitter> fitter;
    Ref<LayoutElement> element;
    Ref<RectMask2D> rectMask;
    Ref<Mask> mask;
    size_t count = 0;
    const void* data = nullptr;
};

enum class RectAxis { Horizontal = 0, Vertical = 1 };

class RectTransform final : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    // The RectTransform of obj, added when it has none.
    static RectTransform* Of(GameObject* obj);
    // The RectTransform of obj, or null (without adding one).
    static RectTransform* Find(const GameObject* obj);
    // The UI components on this object.
    const UiParts& Parts();

    // This rectangle in its own local space (the pivot at the origin).
    Rect rect() const;
    Vec2 size() const { return rect().size(); }
    RectTransform* parentRect() const;

    Vec2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    Vec2 offsetMax() const { return anchoredPosition + sizeDelta * (Vec2(1) - pivot); }
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);
    // Sets the size along one axis, keeping the anchors.
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);
    // Anchors to the parent's edges with zero offsets: fills the parent.
    void Stretch();

    // Where the pivot belongs in the parent's local space (x, y).
    Vec2 LocalPivotPosition() const;
    // Corners in world space (screen pixels under an overlay canvas): bottom left, top left,
    // top right, bottom right.
    void GetWorldCorners(Vec3 out[4]) const;
    void GetLocalCorners(Vec3 out[4]) const;
    // The screen-aligned bounds of the world corners.
    Rect WorldRect() const;
    // A screen point (pixels) in this rectangle's local space; false when the plane is edge-on.
    bool ScreenPointToLocal(Vec2 screen, Vec2& local) const;
    bool ContainsScreenPoint(Vec2 screen) const;

    // Writes the Transform's local x, y from the fields (the layout step calls it).
    void SyncTransform();

    // While one lives, rect() remembers what it computed: for walks that change no sizes
    // (drawing, hit tests, writing transforms), which would otherwise climb to the canvas
    // again for every element.
    class MemoScope {
    public:
        MemoScope();
        ~MemoScope();
        MemoScope(const MemoScope&) = delete;
        MemoScope& operator=(const MemoScope&) = delete;

    private:
        uint64_t saved_;
    };

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    friend class Canvas;
    Canvas* drivingCanvas_ = nullptr;  // set by a root Canvas on the same object
    mutable const Transform* cachedParent_ = nullptr;
    mutable Ref<RectTransform> cachedParentRect_;
    UiParts parts_;
    mutable uint64_t memoPass_ = 0;
    mutable Rect memoRect_;
    static inline uint64_t activeMemo_ = 0, nextMemo_ = 0;
    Vec3 written_{0};
    bool synced_ = false;
};

}  // namespace eng
