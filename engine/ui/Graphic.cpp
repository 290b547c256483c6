/*
 * Gives every graphic its defaults: the canvas is the nearest enabled one up the hierarchy, and
 * drawing is one untextured quad in the graphic's colour.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/serialize/FieldIO.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiMesh.h"
#include "engine/ui/UiSystem.h"

namespace eng {

ENG_REGISTER_COMPONENT(Graphic, ENG_NO_BASE, ENG_FIELD(Graphic, color), ENG_FIELD(Graphic, raycastTarget));

RectTransform* Graphic::rectTransform() const { return RectTransform::Find(gameObject); }

Canvas* Graphic::canvas() const {
    // Starts at the graphic's own object; a disabled Canvas is passed over, so one further up can
    // still be found.
    for (Transform* t = transform; t; t = t->parent())
        if (auto* c = t->gameObject->GetComponent<Canvas>(); c && c->IsEnabled()) return c;
    return nullptr;
}

void Graphic::Populate(UiMeshBuilder& mb, const Rect& rect) {
    mb.SetTexture(nullptr);
    mb.Quad(rect.min(), rect.max(), Vec2(0, 1), Vec2(1, 0), color);
}

void Graphic::Awake() {
    UiSystem::EnsureInstalled();
    RectTransform::Of(gameObject);
}

}  // namespace eng
