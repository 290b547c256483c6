/*
 * Draws one slot of the inventory row and passes taps to the panel that made it. GamePanel calls
 * SetData before Start, which draws the picture; the highlight is switched from outside through
 * SetSelect.
 */
#include "game/hud/GamePropUi.h"

#include "engine/base/Log.h"
#include "engine/serialize/FieldIO.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/AtlasManager.h"
#include "game/data/GamePropData.h"
#include "game/hud/GamePanel.h"
#include "game/ui/UiParts.h"
#include "game/ui/AspectRatioTool.h"
#include "game/ui/UIEventListener.h"

namespace game {

void GamePropUi::Awake() {
    propImage = UiParts::Optional<eng::Image>(transform, "propImage");
    propImageRect = propImage ? propImage->rectTransform() : nullptr;
    propImageTool = UiParts::Optional<AspectRatioTool>(transform, "propImage");
    selectBg = UiParts::OptionalObject(transform, "selectBg");
    if (!propImage || !propImageTool || !selectBg)
        eng::Log::Error("GamePropUi: needs \"propImage\" with an image and an AspectRatioTool, and \"selectBg\"");
    // A tap changes nothing here: ClickPropUi decides and calls back SetSelect, which keeps one
    // selection across the row.
    UIEventListener::Get(gameObject, true)->onClick = [this](eng::GameObject*) {
        if (GamePanel* panel = gamePanel.Get()) panel->ClickPropUi(this);
    };
}

void GamePropUi::Start() {
    if (!curData || !propImage) return;
    propImage->sprite = AtlasManager::Instance()->GetSpriteByName(curData->atlasName, curData->spriteName);
    // DoAdapt comes after the new sprite is in place, so the fit is made for this picture.
    if (propImageTool) propImageTool->DoAdapt();
}

void GamePropUi::SetData(std::shared_ptr<GamePropData> curData, GamePanel* gamePanel) {
    this->curData = std::move(curData);
    this->gamePanel = gamePanel;
}

void GamePropUi::SetSelect(bool beSelected) {
    if (selectBg) selectBg->SetActive(beSelected);
}

// The highlight object's own active flag is the only selection state a slot keeps.
bool GamePropUi::IsSelected() const { return selectBg && selectBg->IsActiveSelf(); }

ENG_REGISTER_COMPONENT(GamePropUi, ENG_NO_BASE);

}  // namespace game
