#pragma once
// Canvas: the root of a UI tree drawn over the 3D picture. Several canvases draw in
// increasing sortingOrder (equal orders in the order they were enabled); inside one canvas
// elements draw in hierarchy order, parent before children, so later siblings are on top.
// A root canvas covers the screen: its RectTransform is screen size / scale factor (from a
// CanvasScaler on the same object) and one canvas unit is scaleFactor screen pixels.
// A canvas nested in another is part of its parent's tree unless overrideSorting is set,
// in which case it draws (and is hit) on its own at its sortingOrder.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Rect.h"

namespace eng {

class CanvasScaler;
class RectTransform;

// Only the overlay mode is drawn; the others are read from scenes and drawn as overlays.
enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    bool overrideSorting = false;  // nested canvases only

    bool isRootCanvas() const;
    // Screen pixels per canvas unit.
    float scaleFactor() const;
    // The canvas's size in canvas units.
    Vec2 CanvasSize() const;
    Canvas* rootCanvas();

    // Enabled canvases that draw on their own (roots and overriding nested ones), in draw order.
    static std::vector<Canvas*> DrawOrder();

    // Puts the RectTransform and Transform of a root canvas over the screen.
    void Drive();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    uint64_t enableSerial_ = 0;
    bool isRoot_ = true;          // as of the last Drive
    Ref<CanvasScaler> scaler_;
    struct ScaleKey {
        int w = 0, h = 0;
        ScaleMode mode{};
        float constant = 0;
        Vec2 reference{0};
        ScreenMatchMode match{};
        float blend = 0;
        bool operator==(const ScaleKey&) const = default;
    };
    mutable ScaleKey scaleKey_;
    mutable float scale_ = 0;
};

}  // namespace eng
