/*
 * Holds a prop record and shows its sprite through the picture child. The record may arrive before
 * or after Start: SetData stores it and draws at once only when Start has run, otherwise Start
 * draws it.
 */
#include "game/hud/CompositeUi.h"

#include "engine/base/Log.h"
#include "engine/serialize/FieldIO.h"
#include "game/core/AtlasManager.h"
#include "game/data/GamePropData.h"
#include "game/ui/UiParts.h"
#include "game/ui/AspectRatioTool.h"

namespace game {

void CompositeUi::Awake() {
    propImage = UiParts::Optional<AspectRatioTool>(transform, "Image");
    if (!propImage) eng::Log::Error("CompositeUi on \"%s\": no AspectRatioTool on \"Image\"", gameObject->name.c_str());
}

// A second call after Start replaces the picture; a null record leaves the old one standing.
void CompositeUi::SetData(std::shared_ptr<GamePropData> propData) {
    curGamePropData = std::move(propData);
    if (started) ShowPicture();
}

void CompositeUi::Start() {
    started = true;
    ShowPicture();
}

void CompositeUi::ShowPicture() {
    if (!curGamePropData || !propImage) return;
    propImage->SetSprite(AtlasManager::Instance()->GetSpriteByName(curGamePropData->atlasName, curGamePropData->spriteName));
}

ENG_REGISTER_COMPONENT(CompositeUi, ENG_NO_BASE);

}  // namespace game
