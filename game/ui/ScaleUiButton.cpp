/*
 * Shrinks its object while it is pressed and restores it on release, driven by the listener on the
 * same object.
 */
#include "game/ui/ScaleUiButton.h"

#include "engine/scene/Transform.h"
#include "engine/serialize/FieldIO.h"
#include "game/ui/UIEventListener.h"

namespace game {

void ScaleUiButton::Start() {
    UIEventListener* listener = UIEventListener::Get(gameObject, false);
    listener->onDown = [this](eng::GameObject* obj) { OnDown(obj); };
    listener->onUp = [this](eng::GameObject* obj) { OnUp(obj); };
}

// Sets the scale outright rather than multiplying it: an object at scale 2 goes to 0.95, not 1.9.
void ScaleUiButton::OnDown(eng::GameObject*) { transform->SetLocalScale(eng::Vec3(pressScale)); }

void ScaleUiButton::OnUp(eng::GameObject*) { transform->SetLocalScale(eng::Vec3(1)); }

ENG_REGISTER_COMPONENT(ScaleUiButton, ENG_NO_BASE, ENG_FIELD(ScaleUiButton, pressScale));

}  // namespace game
