// UI frame cost: layout and draw-list build for a canvas of 300 elements (a HUD-like panel:
// a scroll list of rows with an icon and a label each, a button grid, a masked view), plus
// a pointer raycast over it.
//
//   ./build/bench_ui
#include <benchmark/benchmark.h>

#include "engine/harness/Harness.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/UiSystem.h"

using namespace eng;

namespace {

// Measures what the UI costs per frame on a fixed canvas of 300 elements. BuildCanvas assembles
// the tree through Rect, and Scene pairs it with a harness and runs two frames, so the timed loops
// start from a settled state. The benchmarks then time layout, draw-list building, both together,
// a pointer raycast, and both again while one label keeps changing. Each benchmark builds its own
// Scene outside the timed loop, so construction is not in the figures.
RectTransform* Rect(const char* name, Transform* parent, Vec2 pos, Vec2 size) {
    auto* rt = RectTransform::Of(GameObject::Create(name, parent));
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return rt;
}

// 300 elements: 1 panel + scroll view (view, content) + 60 rows x (row, icon, label) +
// 1 grid + 50 buttons x (button, label) + 3 + ... = 300.
int BuildCanvas() {
    GameObject* root = GameObject::Create("Canvas");
    RectTransform::Of(root);
    root->AddComponent<CanvasScaler>();
    root->AddComponent<Canvas>();
    // Counts the elements made below; the canvas object itself is left out.
    int n = 0;
    auto* panel = Rect("Panel", root->transform(), {0, 0}, {1800, 1000});
    panel->gameObject->AddComponent<Image>();
    panel->gameObject->AddComponent<CanvasGroup>();
    n++;
    auto* view = Rect("Scroll View", panel->transform, {-450, 0}, {800, 900});
    view->gameObject->AddComponent<Image>();
    view->gameObject->AddComponent<RectMask2D>();
    auto* scroll = view->gameObject->AddComponent<ScrollRect>();
    auto* content = Rect("Content", view->transform, {0, 0}, {0, 0});
    // The anchors stretch the content across the view's width and pin it to the top edge. With the
    // pivot at the top as well, it grows downwards when the fitter sets its height.
    content->anchorMin = Vec2(0, 1);
    content->anchorMax = Vec2(1, 1);
    content->pivot = Vec2(0.5f, 1);
    auto* vlg = content->gameObject->AddComponent<VerticalLayoutGroup>();
    vlg->childForceExpandHeight = false;
    vlg->spacing = 4;
    // The height comes from the rows: 60 of 80 plus 59 gaps of 4 make 5036, far more than the 900
    // of the view, so most rows lie outside the mask.
    content->gameObject->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
    scroll->content = content;
    n += 2;
    for (int i = 0; i < 60; i++) {
        auto* row = Rect("Row", content->transform, {0, 0}, {0, 0});
        row->gameObject->AddComponent<LayoutElement>()->preferredHeight = 80;
        auto* hlg = row->gameObject->AddComponent<HorizontalLayoutGroup>();
        // The icon asks for a fixed 80 and only the label is flexible, so spare row width is meant
        // for the label.
        hlg->childForceExpandWidth = false;
        hlg->spacing = 10;
        auto* icon = Rect("Icon", row->transform, {0, 0}, {80, 80});
        icon->gameObject->AddComponent<Image>();
        icon->gameObject->AddComponent<LayoutElement>()->preferredWidth = 80;
        auto* label = Rect("Label", row->transform, {0, 0}, {0, 0});
        auto* t = label->gameObject->AddComponent<Text>();
        t->fontSize = 28;
        // Mixes Latin letters, digits and Chinese, so a label needs glyphs from more than one
        // script.
        t->text = "Item " + std::to_string(i) + " 钥匙";
        label->gameObject->AddComponent<LayoutElement>()->flexibleWidth = 1;
        n += 3;
    }
    auto* grid = Rect("Grid", panel->transform, {450, 0}, {800, 900});
    auto* g = grid->gameObject->AddComponent<GridLayoutGroup>();
    // Five cells of 150 with four gaps of 10 take 790 of the grid's 800 width.
    g->cellSize = Vec2(150, 70);
    g->spacing = Vec2(10, 10);
    n++;
    // Fills up to the total instead of using a fixed count: 1 + 2 + 180 + 1 = 184 elements exist
    // by now, so 58 buttons of two elements each bring n to exactly 300. Adding elements above
    // reduces the number of buttons.
    for (int i = 0; n + 2 <= 300; i++) {
        auto* b = Rect("Button", grid->transform, {0, 0}, {0, 0});
        b->gameObject->AddComponent<Image>();
        auto* l = Rect("Text", b->transform, {0, 0}, {140, 60});
        auto* t = l->gameObject->AddComponent<Text>();
        t->text = i % 2 ? "Démarrer" : "开始游戏";
        t->fontSize = 24;
        t->alignment = TextAnchor::MiddleCenter;
        // Keeps the label out of raycasts, so the pointer meets the button's image behind it.
        t->raycastTarget = false;
        n += 2;
    }
    return n;
}

// Members are initialised in declaration order, so the harness exists before BuildCanvas creates
// its objects, and the constructor body runs its frames only after that. Keep h first.
struct Scene {
    Harness h;
    int elements = BuildCanvas();
    Scene() { h.Frames(2); }  // glyphs rasterised, caches warm
};

void BM_LayoutAndDrawList300(benchmark::State& state) {
    Scene s;
    UiDrawList list;
    for (auto _ : state) {
        UiSystem::UpdateLayout();
        UiSystem::BuildDrawList(list);
        benchmark::DoNotOptimize(list.vertices.data());
    }
    state.counters["elements"] = s.elements;
    // Read after the loop, so these describe the list from the last iteration.
    state.counters["vertices"] = static_cast<double>(list.vertices.size());
    state.counters["drawCmds"] = static_cast<double>(list.cmds.size());
}
BENCHMARK(BM_LayoutAndDrawList300)->Unit(benchmark::kMicrosecond);

void BM_Layout300(benchmark::State& state) {
    Scene s;
    // Nothing changes between iterations, so this is the cost of laying out an unchanged tree.
    for (auto _ : state) UiSystem::UpdateLayout();
}
BENCHMARK(BM_Layout300)->Unit(benchmark::kMicrosecond);

void BM_DrawList300(benchmark::State& state) {
    Scene s;
    UiDrawList list;
    for (auto _ : state) {
        // No layout runs in this loop; the list is built from the rectangles left by Scene's two
        // frames.
        UiSystem::BuildDrawList(list);
        benchmark::DoNotOptimize(list.vertices.data());
    }
}
BENCHMARK(BM_DrawList300)->Unit(benchmark::kMicrosecond);

void BM_Raycast300(benchmark::State& state) {
    Scene s;
    UiRaycastHit hit;
    for (auto _ : state) benchmark::DoNotOptimize(UiSystem::Raycast(Vec2(1500, 600), hit));
}
BENCHMARK(BM_Raycast300)->Unit(benchmark::kMicrosecond);

// A label whose text changes every frame (a timer): its layout is redone each time.
void BM_ChangingLabel(benchmark::State& state) {
    Scene s;
    // All 60 row labels share this name; any one of them will do.
    Text* t = GameObject::Find("Label")->GetComponent<Text>();
    UiDrawList list;
    int i = 0;
    for (auto _ : state) {
        // Runs from 00:0 to 00:59 and starts over, so the text differs from that of the frame
        // before and its length also changes between four and five characters.
        t->text = "00:" + std::to_string(i++ % 60);
        UiSystem::UpdateLayout();
        UiSystem::BuildDrawList(list);
    }
}
BENCHMARK(BM_ChangingLabel)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
