/*
 * Keeps the enabled canvases in one shared list and stretches each root canvas over the screen.
 * OnEnable enters a canvas in the list and calls Drive, which works out whether it is a root,
 * finds its scaler and then writes the rectangle and transform. scaleFactor relies on what the
 * last Drive cached, while DrawOrder asks the hierarchy afresh.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/serialize/FieldIO.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace eng {

ENG_ENUM_NAMES(RenderMode, {"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
               {"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera}, {"WorldSpace", RenderMode::WorldSpace})
ENG_REGISTER_COMPONENT(Canvas, ENG_NO_BASE, ENG_FIELD(Canvas, renderMode), ENG_FIELD(Canvas, sortingOrder),
                       ENG_FIELD(Canvas, overrideSorting));

namespace {
// Plain pointers that own nothing, so a canvas has to take itself out before it goes.
std::vector<Canvas*>& Enabled() {
    static std::vector<Canvas*> v;
    return v;
}
// Counted up before use: the first enabled canvas gets 1, and 0 means never enabled.
uint64_t gSerial = 0;
}  // namespace

// A disabled canvas above does not count, so a nested canvas becomes a root once all those above
// it are disabled.
bool Canvas::isRootCanvas() const {
    for (Transform* p = transform->parent(); p; p = p->parent())
        if (auto* c = p->gameObject->GetComponent<Canvas>(); c && c->IsEnabled()) return false;
    return true;
}

// Does not stop at the first hit: the topmost enabled canvas wins, or this one if there is none
// above.
Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    for (Transform* p = transform->parent(); p; p = p->parent())
        if (auto* c = p->gameObject->GetComponent<Canvas>(); c && c->IsEnabled()) root = c;
    return root;
}

float Canvas::scaleFactor() const {
    if (!isRoot_) {
        Canvas* self = const_cast<Canvas*>(this);
        Canvas* root = self->rootCanvas();
        // isRoot_ may be out of date if the canvases above were disabled since the last Drive.
        // rootCanvas then answers this canvas, and the test stops it calling itself forever.
        return root != this ? root->scaleFactor() : 1.0f;
    }
    CanvasScaler* scaler = scaler_.Get();
    if (!scaler || !scaler->IsEnabled()) return 1;
    // Asked for by every rectangle below; worked out again only when an input changes.
    ScaleKey key{Screen::width(), Screen::height(), scaler->uiScaleMode, scaler->scaleFactor,
                 scaler->referenceResolution, scaler->screenMatchMode, scaler->matchWidthOrHeight};
    // scale_ starts at 0, which forces the first computation even if the key happens to equal the
    // default one.
    if (!(key == scaleKey_) || scale_ <= 0) {
        scaleKey_ = key;
        float s = scaler->ComputeScaleFactor(Vec2(Screen::width(), Screen::height()));
        // The floor keeps the division in CanvasSize away from zero.
        scale_ = s > 1e-4f ? s : 1e-4f;
    }
    return scale_;
}

// At 1920x1080 with a scale factor of 1.5 the canvas measures 1280x720 units.
Vec2 Canvas::CanvasSize() const { return Vec2(Screen::width(), Screen::height()) / scaleFactor(); }

void Canvas::Drive() {
    auto* rt = RectTransform::Of(gameObject);
    // isRoot_ and scaler_ must be set before CanvasSize and scaleFactor are called below, since
    // both depend on them.
    isRoot_ = isRootCanvas();
    if (!scaler_) scaler_ = GetComponent<CanvasScaler>();
    if (!isRoot_) {
        rt->drivingCanvas_ = nullptr;
        return;
    }
    rt->drivingCanvas_ = this;
    rt->anchorMin = rt->anchorMax = Vec2(0);
    rt->pivot = Vec2(0.5f);
    rt->anchoredPosition = Vec2(0);
    rt->sizeDelta = CanvasSize();
    float s = scaleFactor();
    // The pivot is the centre, so the position is half the screen: (960, 540, 0) at 1920x1080.
    Vec3 pos(Screen::width() * 0.5f, Screen::height() * 0.5f, 0);
    if (transform->position() != pos) transform->SetPosition(pos);
    if (transform->localScale() != Vec3(s)) transform->SetLocalScale(Vec3(s));
    if (transform->localRotation() != Quat(1, 0, 0, 0)) transform->SetLocalRotation(Quat(1, 0, 0, 0));
    // Taken after the transform writes above, so that it records the final local position.
    rt->written_ = transform->localPosition();
    rt->synced_ = true;
}

std::vector<Canvas*> Canvas::DrawOrder() {
    std::vector<Canvas*> out;
    for (Canvas* c : Enabled())
        if (c->IsAlive() && c->IsActiveAndEnabled() && (c->overrideSorting || c->isRootCanvas())) out.push_back(c);
    // Enabling a canvas again gives it a higher serial, which moves it on top of others with the
    // same sortingOrder.
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->enableSerial_ < b->enableSerial_;
    });
    return out;
}

void Canvas::Awake() {
    UiSystem::EnsureInstalled();
    Drive();
}

void Canvas::OnEnable() {
    enableSerial_ = ++gSerial;
    auto& v = Enabled();
    if (std::find(v.begin(), v.end(), this) == v.end()) v.push_back(this);
    Drive();
}

void Canvas::OnDisable() { std::erase(Enabled(), this); }

void Canvas::OnDestroy() {
    // Repeats the erase of OnDisable; it does nothing if the canvas is already out of the list.
    std::erase(Enabled(), this);
    if (auto* rt = RectTransform::Find(gameObject); rt && rt->drivingCanvas_ == this) rt->drivingCanvas_ = nullptr;
}

}  // namespace eng
