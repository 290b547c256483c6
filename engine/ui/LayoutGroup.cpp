/*
 * Measures UI elements and arranges the children of rows, columns and grids, one axis at a time (0
 * is horizontal, 1 vertical). Sizes travel upwards: LayoutContext::Get combines an element's
 * group, text, image and overrides, and a group's Calc asks Get for its children in turn.
 * Positions travel downwards: SetChildren shares out the group's current size, so the group's own
 * size on that axis has to be settled first. Widths should come before heights, because a flexible
 * grid derives its row count from its current width.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/serialize/FieldIO.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace eng {

ENG_RECORD(RectOffset, ENG_RFIELD(RectOffset, left), ENG_RFIELD(RectOffset, right), ENG_RFIELD(RectOffset, top),
           ENG_RFIELD(RectOffset, bottom))
ENG_ENUM_NAMES(TextAnchor, {"UpperLeft", TextAnchor::UpperLeft}, {"UpperCenter", TextAnchor::UpperCenter},
               {"UpperRight", TextAnchor::UpperRight}, {"MiddleLeft", TextAnchor::MiddleLeft},
               {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
               {"LowerLeft", TextAnchor::LowerLeft}, {"LowerCenter", TextAnchor::LowerCenter},
               {"LowerRight", TextAnchor::LowerRight})
ENG_ENUM_NAMES(GridCorner, {"UpperLeft", GridCorner::UpperLeft}, {"UpperRight", GridCorner::UpperRight},
               {"LowerLeft", GridCorner::LowerLeft}, {"LowerRight", GridCorner::LowerRight})
ENG_ENUM_NAMES(GridAxis, {"Horizontal", GridAxis::Horizontal}, {"Vertical", GridAxis::Vertical})
ENG_ENUM_NAMES(GridConstraint, {"Flexible", GridConstraint::Flexible},
               {"FixedColumnCount", GridConstraint::FixedColumnCount}, {"FixedRowCount", GridConstraint::FixedRowCount})
ENG_ENUM_NAMES(FitMode, {"Unconstrained", FitMode::Unconstrained}, {"MinSize", FitMode::MinSize},
               {"PreferredSize", FitMode::PreferredSize})

ENG_REGISTER_COMPONENT(LayoutGroup, ENG_NO_BASE, ENG_FIELD(LayoutGroup, padding), ENG_FIELD(LayoutGroup, childAlignment));
ENG_REGISTER_COMPONENT(HorizontalOrVerticalLayoutGroup, LayoutGroup, ENG_FIELD(HorizontalOrVerticalLayoutGroup, spacing),
                       ENG_FIELD(HorizontalOrVerticalLayoutGroup, childForceExpandWidth),
                       ENG_FIELD(HorizontalOrVerticalLayoutGroup, childForceExpandHeight),
                       ENG_FIELD(HorizontalOrVerticalLayoutGroup, childControlWidth),
                       ENG_FIELD(HorizontalOrVerticalLayoutGroup, childControlHeight),
                       ENG_FIELD(HorizontalOrVerticalLayoutGroup, reverseArrangement));
ENG_REGISTER_COMPONENT(HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup);
ENG_REGISTER_COMPONENT(VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup);
ENG_REGISTER_COMPONENT(GridLayoutGroup, LayoutGroup, ENG_FIELD(GridLayoutGroup, cellSize), ENG_FIELD(GridLayoutGroup, spacing),
                       ENG_FIELD(GridLayoutGroup, startCorner), ENG_FIELD(GridLayoutGroup, startAxis),
                       ENG_FIELD(GridLayoutGroup, constraint), ENG_FIELD(GridLayoutGroup, constraintCount));
ENG_REGISTER_COMPONENT(LayoutElement, ENG_NO_BASE, ENG_FIELD(LayoutElement, ignoreLayout), ENG_FIELD(LayoutElement, minWidth),
                       ENG_FIELD(LayoutElement, minHeight), ENG_FIELD(LayoutElement, preferredWidth),
                       ENG_FIELD(LayoutElement, preferredHeight), ENG_FIELD(LayoutElement, flexibleWidth),
                       ENG_FIELD(LayoutElement, flexibleHeight));
ENG_REGISTER_COMPONENT(ContentSizeFitter, ENG_NO_BASE, ENG_FIELD(ContentSizeFitter, horizontalFit),
                       ENG_FIELD(ContentSizeFitter, verticalFit));

// ---------------------------------------------------------------- sizes of one element

LayoutSizes LayoutContext::Get(RectTransform* rt, int axis) {
    // A stored result is returned as it stands, even if the element has changed since it was
    // measured.
    if (auto it = cache_[axis].find(rt); it != cache_[axis].end()) return it->second;
    LayoutSizes s;
    float flexible = 0;
    const UiParts& p = rt->Parts();
    if (LayoutGroup* g = p.layoutGroup.Get(); g && g->IsEnabled()) {
        // Recursion: Calc comes back to this context for the group's children, so nested groups
        // are measured from the innermost outwards.
        LayoutSizes gs = g->Calc(axis, *this);
        s.min = std::max(s.min, gs.min);
        s.preferred = std::max(s.preferred, gs.preferred);
        flexible = std::max(flexible, gs.flexible);
    }
    if (Text* t = p.text.Get(); t && t->IsEnabled()) {
        // Text adds a preferred size but no minimum, and where an enabled Text exists the image is
        // not looked at.
        s.preferred = std::max(s.preferred, axis == 0 ? t->preferredWidth() : t->preferredHeight());
    } else if (Image* im = p.image.Get(); im && im->IsEnabled() && im->sprite) {
        float px = im->sprite->pixelSize()[axis];
        // The minimum is the two opposite borders together, so 12 + 12 asks for at least 24.
        if (im->type == ImageType::Sliced || im->type == ImageType::Tiled)
            s.min = std::max(s.min, axis == 0 ? im->sprite->border.x + im->sprite->border.z
                                               : im->sprite->border.y + im->sprite->border.w);
        s.preferred = std::max(s.preferred, px);
    }
    if (LayoutElement* le = p.element.Get(); le && le->IsEnabled()) {
        float mn = axis == 0 ? le->minWidth : le->minHeight;
        float pr = axis == 0 ? le->preferredWidth : le->preferredHeight;
        float fl = axis == 0 ? le->flexibleWidth : le->flexibleHeight;
        // Overrides replace the measured values instead of being combined by maximum, so they can
        // also make an element smaller; 0 counts as set.
        if (mn >= 0) s.min = mn;
        if (pr >= 0) s.preferred = pr;
        if (fl >= 0) flexible = fl;
    }
    // Keeps preferred at or above min, which the clamp and the interpolation in SetChildren depend
    // on: min 80 with preferred 50 gives 80.
    s.preferred = std::max(s.preferred, s.min);
    s.flexible = flexible;
    cache_[axis][rt] = s;
    return s;
}

// ---------------------------------------------------------------- shared

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    // Measuring and placing both use this list, so they agree on which children count. The order
    // is that of the hierarchy, and a disabled LayoutElement cannot take its child out.
    std::vector<RectTransform*> out;
    for (size_t i = 0; i < gameObject->ChildCount(); i++) {
        GameObject* ch = gameObject->Child(i);
        if (!ch->IsAlive() || !ch->IsActiveInHierarchy()) continue;
        RectTransform* rt = RectTransform::Find(ch);
        if (!rt) continue;
        LayoutElement* le = rt->Parts().element.Get();
        if (le && le->IsEnabled() && le->ignoreLayout) continue;
        out.push_back(rt);
    }
    return out;
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
    child->anchorMin = Vec2(0, 1);
    child->anchorMax = Vec2(0, 1);
    // The size has to be written before the call below, which reads it back to work out the
    // position.
    child->sizeDelta[axis] = size;
    SetChildAlongAxis(child, axis, pos);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos) {
    child->anchorMin = Vec2(0, 1);
    child->anchorMax = Vec2(0, 1);
    float size = child->sizeDelta[axis];
    // pos runs from the parent's left or top edge to the child's near edge, while anchoredPosition
    // goes to the pivot and y points up. With pos 10, size 40 and a centred pivot, x becomes 10 +
    // 20 = 30 and y becomes -10 - 20 = -30.
    child->anchoredPosition[axis] = axis == 0 ? pos + size * child->pivot.x : -pos - size * (1 - child->pivot.y);
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
    // Relies on the enum running row by row, three to a row: value 5 gives 5 % 3 = 2, so 1 across
    // (right), and 5 / 3 = 1, so 0.5 down (middle).
    int a = static_cast<int>(childAlignment);
    return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

float LayoutGroup::StartOffset(int axis, float requiredWithoutPadding, float available) const {
    // The required size must come without padding, which is added here. With padding 10 + 10,
    // content 100 and 200 available, 80 is spare and centring starts at 10 + 40 = 50. Content that
    // is too big makes the surplus negative, so centred content spills over both sides evenly.
    float surplus = available - (requiredWithoutPadding + Padding(axis));
    return static_cast<float>(axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

// ---------------------------------------------------------------- rows and columns

void HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform* child, int axis, LayoutContext& ctx, bool control,
                                                 bool expand, LayoutSizes& s) const {
    // A child the group does not resize counts with its present size as both min and preferred, so
    // it neither shrinks nor grows.
    if (!control) {
        s.min = s.preferred = child->sizeDelta[axis];
        s.flexible = 0;
    } else {
        s = ctx.Get(child, axis);
    }
    // Forced expansion gives at least one share of the spare space; a child asking for more keeps
    // its larger share.
    if (expand) s.flexible = std::max(s.flexible, 1.0f);
}

LayoutSizes HorizontalOrVerticalLayoutGroup::Calc(int axis, LayoutContext& ctx) {
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    // True when the axis runs across the line of children: the width of a vertical group or the
    // height of a horizontal one.
    bool alongOther = isVertical() ^ (axis == 1);
    float pad = Padding(axis);
    LayoutSizes total{pad, pad, 0};
    auto children = LayoutChildren();
    for (RectTransform* ch : children) {
        LayoutSizes s;
        ChildSizes(ch, axis, ctx, control, expand, s);
        if (alongOther) {
            // Across the line the largest child decides; along it, below, the children and their
            // gaps add up.
            total.min = std::max(s.min + pad, total.min);
            total.preferred = std::max(s.preferred + pad, total.preferred);
            total.flexible = std::max(s.flexible, total.flexible);
        } else {
            total.min += s.min + spacing;
            total.preferred += s.preferred + spacing;
            total.flexible += s.flexible;
        }
    }
    // The loop added a gap after each child, one too many. Children of 50 and 30 with spacing 10
    // and padding 5 + 5 give 10 + 60 + 40 - 10 = 100.
    if (!alongOther && !children.empty()) {
        total.min -= spacing;
        total.preferred -= spacing;
    }
    total.preferred = std::max(total.min, total.preferred);
    return total;
}

void HorizontalOrVerticalLayoutGroup::SetChildren(int axis, LayoutContext& ctx) {
    auto* rt = RectTransform::Find(gameObject);
    if (!rt) return;
    float size = rt->size()[axis];
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float align = AlignmentOnAxis(axis);
    bool alongOther = isVertical() ^ (axis == 1);
    auto children = LayoutChildren();
    // Only the placing order is turned round; the totals from Calc don't depend on order.
    if (reverseArrangement) std::reverse(children.begin(), children.end());
    if (alongOther) {
        float inner = size - Padding(axis);
        for (RectTransform* ch : children) {
            LayoutSizes s;
            ChildSizes(ch, axis, ctx, control, expand, s);
            // A child with flexible space fills the inner size, others stop at preferred, and min
            // wins even if it overflows. With size 200 and padding 20, a child of min 40 and
            // preferred 100 gets 100, or 180 when flexible. The upper bound cannot fall below min,
            // as std::clamp requires.
            float required = std::clamp(inner, s.min, s.flexible > 0 ? std::max(size, s.min) : s.preferred);
            float start = StartOffset(axis, required, size);
            if (control) {
                SetChildAlongAxis(ch, axis, start, required);
            } else {
                // The child keeps its own size and is aligned inside the space it would have been
                // given.
                float inCell = (required - ch->sizeDelta[axis]) * align;
                SetChildAlongAxis(ch, axis, start + inCell);
            }
        }
        return;
    }
    LayoutSizes total = Calc(axis, ctx);
    float pos = static_cast<float>(axis == 0 ? padding.left : padding.top);
    float flexMul = 0;
    float surplus = size - total.preferred;
    if (surplus > 0) {
        // Spare space moves the whole line by the alignment if no child is flexible. Padding is
        // taken off the total because StartOffset adds it again.
        if (total.flexible == 0) pos = StartOffset(axis, total.preferred - Padding(axis), size);
        else flexMul = surplus / total.flexible;
    }
    float lerp = 0;
    // When space is short, children sit at the same fraction between min and preferred: totals of
    // 100 and 200 in a size of 150 give 0.5, so a child of 20 to 60 gets 40. Below the total min
    // the fraction stays 0 and the line overflows. Equal totals would divide by zero; each child's
    // min and preferred then match, so 0 serves.
    if (total.min != total.preferred) lerp = math::Clamp01((size - total.min) / (total.preferred - total.min));
    for (RectTransform* ch : children) {
        LayoutSizes s;
        ChildSizes(ch, axis, ctx, control, expand, s);
        // Spare space goes out by share: 60 spare over flexible values 1 and 2 makes flexMul 20,
        // adding 20 and 40.
        float childSize = math::Lerp(s.min, s.preferred, lerp) + s.flexible * flexMul;
        if (control) {
            SetChildAlongAxis(ch, axis, pos, childSize);
        } else {
            float inCell = (childSize - ch->sizeDelta[axis]) * align;
            SetChildAlongAxis(ch, axis, pos + inCell);
        }
        // Advances by the computed size even when the child keeps its own, which is how forced
        // expansion spreads out children that are not resized.
        pos += childSize + spacing;
    }
}

// ---------------------------------------------------------------- grid

void GridLayoutGroup::CellCounts(int count, int& columns, int& rows) const {
    auto* rt = RectTransform::Find(gameObject);
    Vec2 size = rt ? rt->size() : Vec2(0);
    // An empty group is counted as one cell, so there is at least one row and one column.
    int n = std::max(count, 1);
    if (constraint == GridConstraint::FixedColumnCount) {
        columns = std::max(1, constraintCount);
        // Integer division rounded up: 7 children in 3 columns need (7 + 2) / 3 = 3 rows.
        rows = (n + columns - 1) / columns;
    } else if (constraint == GridConstraint::FixedRowCount) {
        rows = std::max(1, constraintCount);
        columns = (n + rows - 1) / rows;
    } else {
        // n cells have n - 1 gaps, so one spacing is added before dividing by cell plus spacing:
        // width 320 with cells of 100 and spacing 10 gives 330 / 110 = 3 columns. The small extra
        // keeps rounding from losing a column that fits exactly.
        float w = size.x - padding.horizontal() + spacing.x + 0.001f;
        float h = size.y - padding.vertical() + spacing.y + 0.001f;
        if (startAxis == GridAxis::Horizontal) {
            // The lower bound on the divisor guards against a zero or negative step, and a box
            // narrower than one cell still gets one column.
            columns = std::max(1, static_cast<int>(std::floor(w / std::max(cellSize.x + spacing.x, 1e-3f))));
            rows = (n + columns - 1) / columns;
        } else {
            rows = std::max(1, static_cast<int>(std::floor(h / std::max(cellSize.y + spacing.y, 1e-3f))));
            columns = (n + rows - 1) / rows;
        }
    }
}

LayoutSizes GridLayoutGroup::Calc(int axis, LayoutContext&) {
    int count = static_cast<int>(LayoutChildren().size());
    LayoutSizes s;
    if (axis == 0) {
        int minCols = 1, prefCols;
        if (constraint == GridConstraint::FixedColumnCount) {
            minCols = prefCols = std::max(1, constraintCount);
        } else if (constraint == GridConstraint::FixedRowCount) {
            minCols = prefCols = (std::max(count, 1) + std::max(1, constraintCount) - 1) / std::max(1, constraintCount);
        } else {
            // Without a constraint the grid prefers a roughly square shape, so 7 children ask for
            // 3 columns, while the minimum stays at one.
            prefCols = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count)))));
        }
        s.min = padding.horizontal() + (cellSize.x + spacing.x) * minCols - spacing.x;
        s.preferred = padding.horizontal() + (cellSize.x + spacing.x) * prefCols - spacing.x;
    } else {
        int cols, rows;
        // With a flexible horizontal grid this reads the current width, so a height measured
        // before the width is set can have the wrong number of rows.
        CellCounts(count, cols, rows);
        s.min = s.preferred = padding.vertical() + (cellSize.y + spacing.y) * rows - spacing.y;
    }
    s.flexible = 0;
    return s;
}

void GridLayoutGroup::SetChildren(int axis, LayoutContext&) {
    auto children = LayoutChildren();
    int count = static_cast<int>(children.size());
    if (count == 0) return;
    int cols, rows;
    CellCounts(count, cols, rows);
    // Relies on the enum order: odd values start at the right, and values from 2 up start at the
    // bottom.
    int cornerX = static_cast<int>(startCorner) % 2, cornerY = static_cast<int>(startCorner) / 2;
    // Counts the cells really used, so that alignment works on the visible block: 2 children in a
    // 5-column grid make a block 2 wide.
    int cellsX = std::min(cols, count), cellsY = std::min(rows, (count + cols - 1) / cols);
    if (startAxis == GridAxis::Vertical) {
        cellsY = std::min(rows, count);
        cellsX = std::min(cols, (count + rows - 1) / rows);
    }
    Vec2 required((cellSize.x + spacing.x) * cellsX - spacing.x, (cellSize.y + spacing.y) * cellsY - spacing.y);
    auto* rt = RectTransform::Find(gameObject);
    Vec2 box = rt ? rt->size() : Vec2(0);
    Vec2 start(StartOffset(0, required.x, box.x), StartOffset(1, required.y, box.y));
    for (int i = 0; i < count; i++) {
        int px, py;
        if (startAxis == GridAxis::Horizontal) px = i % cols, py = i / cols;
        else px = i / rows, py = i % rows;
        // Mirrors within the used block, so the first child lands at the chosen corner: in a block
        // 3 wide, column 0 becomes 2.
        if (cornerX == 1) px = cellsX - 1 - px;
        if (cornerY == 1) py = cellsY - 1 - py;
        // Both coordinates are worked out on each call, but only the requested axis is written.
        // The child takes the cell's size whatever its own layout sizes say.
        if (axis == 0) SetChildAlongAxis(children[i], 0, start.x + (cellSize.x + spacing.x) * px, cellSize.x);
        else SetChildAlongAxis(children[i], 1, start.y + (cellSize.y + spacing.y) * py, cellSize.y);
    }
}

}  // namespace eng
