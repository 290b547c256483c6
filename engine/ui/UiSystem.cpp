/*
 * Lays out, draws and hit-tests the canvases by walking their object trees. Layout syncs
 * transforms, sizes widths, then heights, and syncs again. Drawing and raycasts both start from
 * Collect, which flattens a canvas into items in draw order, each with the alpha, switches and
 * clip gathered from its ancestors. BuildDrawList reads the items forwards and the raycasts read
 * them backwards, so both agree on what is in front. The item list is collected afresh for each
 * call.
 */
#include "engine/ui/UiSystem.h"

#include "engine/frame/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/render/UiDrawList.h"

namespace eng {

namespace {

// Passed by value down the tree, so a change made at one object reaches its descendants and not
// its siblings.
struct WalkState {
    float alpha = 1;
    bool blocks = true;
    bool interactable = true;
    UiClip clip;
};

void Walk(GameObject* go, WalkState st, bool isRoot, std::vector<UiDrawItem>& out) {
    if (!go->IsAlive() || !go->IsActiveInHierarchy()) return;
    RectTransform* rt = RectTransform::Find(go);
    if (rt) {
        const UiParts& p = rt->Parts();
        // The canvas being collected may override sorting itself, so the test is for those below
        // it; they are left out with their whole subtree.
        if (!isRoot)
            if (Canvas* cv = p.canvas.Get(); cv && cv->IsEnabled() && cv->overrideSorting) return;  // drawn on its own
        if (CanvasGroup* g = p.group.Get(); g && g->IsEnabled()) {
            // With 0.5 above and 0.8 here the alpha becomes 0.4, or 0.8 when parent groups are
            // ignored. The clip is kept either way.
            if (g->ignoreParentGroups) {
                st.alpha = g->alpha;
                st.blocks = g->blocksRaycasts;
                st.interactable = g->interactable;
            } else {
                st.alpha *= g->alpha;
                st.blocks = st.blocks && g->blocksRaycasts;
                st.interactable = st.interactable && g->interactable;
            }
        }
        Mask* mask = p.mask.Get();
        bool maskOn = mask && mask->IsEnabled();
        if (Graphic* graphic = p.graphic.Get(); graphic && graphic->IsEnabled()) {
            UiDrawItem item;
            item.graphic = graphic;
            item.alpha = st.alpha;
            item.clip = st.clip;
            item.raycastable = graphic->raycastTarget && st.blocks;
            item.interactable = st.interactable;
            // A hidden mask graphic stays in the list, since it can still take raycasts.
            item.draw = !(maskOn && !mask->showMaskGraphic);
            out.push_back(item);
        }
        RectMask2D* rm = p.rectMask.Get();
        // Narrowed after the item is pushed, so a mask clips its children but not its own graphic.
        // The clip is the rectangle, whatever shape the graphic has.
        if (maskOn || (rm && rm->IsEnabled())) st.clip = st.clip.Intersect(rt->WorldRect());
    }
    for (size_t i = 0; i < go->ChildCount(); i++) Walk(go->Child(i), st, false, out);
}

// One axis of the layout, top down: fitters size their own rectangle, then groups place
// their children, then the children do the same.
void LayoutAxis(GameObject* go, int axis, LayoutContext& ctx) {
    if (!go->IsAlive() || !go->IsActiveInHierarchy()) return;
    if (RectTransform* rt = RectTransform::Find(go)) {
        const UiParts& p = rt->Parts();
        if (ContentSizeFitter* f = p.fitter.Get(); f && f->IsEnabled()) {
            FitMode mode = axis == 0 ? f->horizontalFit : f->verticalFit;
            if (mode != FitMode::Unconstrained) {
                LayoutSizes s = ctx.Get(rt, axis);
                rt->SetSizeWithCurrentAnchors(static_cast<RectAxis>(axis), mode == FitMode::MinSize ? s.min : s.preferred);
            }
        }
        // Runs after the fitter, because children are placed within the size just set, and before
        // the recursion, so each child arranges its own children at the size it was given.
        if (LayoutGroup* g = p.layoutGroup.Get(); g && g->IsEnabled()) g->SetChildren(axis, ctx);
    }
    for (size_t i = 0; i < go->ChildCount(); i++) LayoutAxis(go->Child(i), axis, ctx);
}

void SyncTree(GameObject* go) {
    if (!go->IsAlive() || !go->IsActiveInHierarchy()) return;
    if (RectTransform* rt = RectTransform::Find(go)) {
        Canvas* c = rt->Parts().canvas.Get();
        if (c && c->IsEnabled() && c->isRootCanvas()) c->Drive();
        else rt->SyncTransform();
    }
    for (size_t i = 0; i < go->ChildCount(); i++) SyncTree(go->Child(i));
}

}  // namespace

void UiSystem::EnsureInstalled() {
    // The static initializer runs once, so later calls add no second set of hooks.
    static bool installed = [] {
        Engine::AddHook(FramePhase::AfterLateUpdate, "ui.layout", [] { UiSystem::UpdateLayout(); }, 100);
        Engine::AddHook(FramePhase::Input, "ui.events", [] { EventSystem::Process(); }, 100);
        Engine::AddResetHook("ui.events", [] { EventSystem::Reset(); });
        SetUiDrawListProvider([](UiDrawList& list) { UiSystem::BuildDrawList(list); });
        return true;
    }();
    (void)installed;
}

void UiSystem::LayoutCanvas(Canvas* canvas) {
    GameObject* root = canvas->gameObject;
    canvas->Drive();
    // Positions first so that sizes read through parents are current, then the two axes.
    {
        RectTransform::MemoScope memo;
        SyncTree(root);
    }
    LayoutContext ctx;
    LayoutAxis(root, 0, ctx);
    // Heights can depend on widths, as with wrapped text, so the second axis starts from an empty
    // context.
    ctx.Clear();
    LayoutAxis(root, 1, ctx);
    RectTransform::MemoScope memo;
    SyncTree(root);
}

void UiSystem::UpdateLayout() {
    // Nested canvases are laid out within their root's tree, which LayoutAxis and SyncTree walk
    // through without stopping at them.
    for (Canvas* c : Canvas::DrawOrder())
        if (c->isRootCanvas()) LayoutCanvas(c);
}

namespace {
// What a nested canvas that draws on its own inherits from above it: group alpha and
// switches, and the clips of masks.
WalkState Inherited(GameObject* go) {
    std::vector<GameObject*> chain;
    for (GameObject* o = go->Parent(); o; o = o->Parent()) chain.push_back(o);
    WalkState st;
    // Goes from the outermost ancestor inwards, so that a group ignoring its parents discards just
    // what lies above it: alphas 0.5, 0.8 (ignoring) and 0.5 give 0.4. The canvas's own group is
    // left to Walk, or it would count twice.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        RectTransform* rt = RectTransform::Find(*it);
        if (!rt) continue;
        const UiParts& p = rt->Parts();
        if (CanvasGroup* g = p.group.Get(); g && g->IsEnabled()) {
            if (g->ignoreParentGroups) st = WalkState{g->alpha, g->blocksRaycasts, g->interactable, st.clip};
            else st = WalkState{st.alpha * g->alpha, st.blocks && g->blocksRaycasts, st.interactable && g->interactable, st.clip};
        }
        Mask* m = p.mask.Get();
        RectMask2D* rm = p.rectMask.Get();
        if ((m && m->IsEnabled()) || (rm && rm->IsEnabled())) st.clip = st.clip.Intersect(rt->WorldRect());
    }
    return st;
}
}  // namespace

void UiSystem::Collect(Canvas* canvas, std::vector<UiDrawItem>& out) {
    RectTransform::MemoScope memo;
    out.clear();
    Walk(canvas->gameObject, canvas->isRootCanvas() ? WalkState{} : Inherited(canvas->gameObject), true, out);
}

void UiSystem::BuildDrawList(UiDrawList& list) {
    RectTransform::MemoScope memo;
    list.Clear();
    UiMeshBuilder mb(list);
    std::vector<UiDrawItem> items;
    for (Canvas* c : Canvas::DrawOrder()) {
        Collect(c, items);
        for (auto& it : items) {
            // Fully transparent graphics are skipped here but can still be hit by raycasts.
            if (!it.draw || it.alpha <= 0) continue;
            auto* rt = it.graphic->rectTransform();
            if (!rt) continue;
            mb.Begin(it.graphic->transform->localToWorldMatrix(), it.alpha, it.clip);
            it.graphic->Populate(mb, rt->rect());
        }
    }
}

void UiSystem::RaycastAll(Vec2 screen, std::vector<UiRaycastHit>& hits) {
    RectTransform::MemoScope memo;
    hits.clear();
    auto canvases = Canvas::DrawOrder();
    std::vector<UiDrawItem> items;
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        Collect(*c, items);
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            if (!it->raycastable || !it->clip.Contains(screen)) continue;
            auto* rt = it->graphic->rectTransform();
            Vec2 local;
            if (!rt || !rt->ScreenPointToLocal(screen, local) || !rt->rect().Contains(local)) continue;
            if (!it->graphic->IsRaycastLocationValid(local)) continue;
            // Graphics that are not interactable are reported too, with the flag off, so they
            // still cover what is behind them.
            hits.push_back({it->graphic, it->graphic->gameObject, it->interactable});
        }
    }
}

bool UiSystem::Raycast(Vec2 screen, UiRaycastHit& hit) {
    std::vector<UiRaycastHit> hits;
    RaycastAll(screen, hits);
    // On a miss, hit is left as it was.
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}

}  // namespace eng
