#pragma once
// UiSystem: the per-frame work of every canvas.
//
// - Layout (FramePhase::AfterLateUpdate, and again before pointer events): root canvases
//   are put over the screen, content size fitters and layout groups run (width, then height),
//   and every RectTransform writes its Transform.
// - Draw list: the renderer asks for it after the cameras; canvases in sortingOrder, each in
//   hierarchy order, with group alpha and mask clips.
// - Raycast: the graphic under a screen point, front to back (the EventSystem uses it).
// Installed by the first Canvas or Graphic that wakes. Main thread only.
#include <vector>

#include "engine/math/Math.h"
#include "engine/ui/UiMesh.h"

namespace eng {

class Canvas;
class GameObject;
class Graphic;
struct UiDrawList;

struct UiDrawItem {
    Graphic* graphic = nullptr;
    float alpha = 1;
    UiClip clip;
    bool raycastable = true;   // raycastTarget on, inside groups that block raycasts
    bool interactable = true;  // inside groups that are interactable
    bool draw = true;          // false for a Mask that hides its own graphic
};

struct UiRaycastHit {
    Graphic* graphic = nullptr;
    GameObject* gameObject = nullptr;
    bool interactable = true;
};

class UiSystem {
public:
    static void EnsureInstalled();

    static void UpdateLayout();
    static void LayoutCanvas(Canvas* canvas);
    static void BuildDrawList(UiDrawList& list);
    // The graphics of one canvas (as drawn on its own) in draw order, back to front.
    static void Collect(Canvas* canvas, std::vector<UiDrawItem>& out);
    // Every graphic hit at a screen point, front to back.
    static void RaycastAll(Vec2 screen, std::vector<UiRaycastHit>& hits);
    // The topmost graphic hit at a screen point; false when none.
    static bool Raycast(Vec2 screen, UiRaycastHit& hit);
};

}  // namespace eng
