#pragma once
// Layout groups place and size their active children (those without LayoutElement.ignoreLayout)
// in a row, a column or a grid, inside the padding, as the usual auto-layout does:
// with childControlWidth/Height a child gets a size between its minimum and preferred size
// plus a share of the surplus by flexibility (childForceExpand makes every child at least
// flexibility 1); without, the child keeps its size and is only placed. childAlignment places
// the block (or a child in its cell) when there is room left over.
// The UI layout step runs the groups each frame, width first, then height (so wrapped text
// knows its width before it says its height).
#include <unordered_map>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/RectTransform.h"

namespace eng {

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
};

struct LayoutSizes {
    float min = 0, preferred = 0, flexible = 0;
};

// Min/preferred/flexible sizes of elements, cached for one pass of the layout step.
class LayoutContext {
public:
    LayoutSizes Get(RectTransform* rt, int axis);
    void Clear() {
        cache_[0].clear();
        cache_[1].clear();
    }

private:
    std::unordered_map<const RectTransform*, LayoutSizes> cache_[2];
};

class LayoutGroup : public Component {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    virtual LayoutSizes Calc(int axis, LayoutContext& ctx) = 0;
    virtual void SetChildren(int axis, LayoutContext& ctx) = 0;

    std::vector<RectTransform*> LayoutChildren() const;
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size);
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos);

protected:
    float AlignmentOnAxis(int axis) const;
    float StartOffset(int axis, float requiredWithoutPadding, float available) const;
    float Padding(int axis) const { return static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical()); }
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool reverseArrangement = false;

    LayoutSizes Calc(int axis, LayoutContext& ctx) override;
    void SetChildren(int axis, LayoutContext& ctx) override;

protected:
    virtual bool isVertical() const = 0;
    void ChildSizes(RectTransform* child, int axis, LayoutContext& ctx, bool control, bool expand, LayoutSizes& s) const;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
protected:
    bool isVertical() const override { return false; }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
protected:
    bool isVertical() const override { return true; }
};

enum class GridCorner { UpperLeft, UpperRight, LowerLeft, LowerRight };
enum class GridAxis { Horizontal, Vertical };
enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

class GridLayoutGroup : public LayoutGroup {
public:
    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    GridCorner startCorner = GridCorner::UpperLeft;
    GridAxis startAxis = GridAxis::Horizontal;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;

    LayoutSizes Calc(int axis, LayoutContext& ctx) override;
    void SetChildren(int axis, LayoutContext& ctx) override;

private:
    void CellCounts(int count, int& columns, int& rows) const;
};

}  // namespace eng
