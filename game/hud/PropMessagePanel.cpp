/*
 * Awake collects the child widgets and hooks up the OK button, SetData stores the prop, and Start
 * fills the panel from it. SetData therefore has to run before Start, which reads the prop once
 * and does not look again. Start then takes one of two branches, hiding the widgets of the other:
 * a sprite fitted to its box, or a camera rig whose target texture feeds the raw image.
 */
#include "game/hud/PropMessagePanel.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/serialize/FieldIO.h"
#include "engine/serialize/Prefab.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/core/AtlasManager.h"
#include "game/core/Util.h"
#include "game/data/GamePropData.h"
#include "game/data/LanguageManager.h"
#include "game/level/RendererGameProp.h"
#include "game/ui/UiParts.h"
#include "game/ui/UIEventListener.h"

namespace game {

namespace {
constexpr const char* RENDER_CAMERA_TEMPLATE = "Prefabs/RenderCamera";
}

void PropMessagePanel::Awake() {
    propImage = UiParts::Optional<eng::Image>(transform, "propImage");
    // Kept here because FitPicture overwrites sizeDelta with the fitted size.
    if (propImage) pictureBox = propImage->rectTransform()->sizeDelta;
    imageText = UiParts::Optional<eng::Text>(transform, "propImage/nameText");
    okBtn = UiParts::OptionalObject(transform, "okBtn");
    render3DTexture = UiParts::OptionalObject(transform, "RawImage");
    renderText = UiParts::Optional<eng::Text>(transform, "RawImage/rawName");
    // A missing widget is only logged, so later code checks each pointer before using it.
    if (!propImage || !imageText || !okBtn || !render3DTexture || !renderText)
        eng::Log::Error("PropMessagePanel: needs \"propImage/nameText\", \"okBtn\" and \"RawImage/rawName\"");
    if (auto* okText = UiParts::Optional<eng::Text>(transform, "okBtn/Text")) okText->text = UiParts::Lang(LanguageManager::OK);
    if (okBtn) UIEventListener::Get(okBtn, true)->onClick = [this](eng::GameObject* o) { CloseThis(o); };
}

// The picture fills the template's box (its aspect kept) whatever the sprite's own size.
void PropMessagePanel::FitPicture() {
    // The caller must have checked that both propImage and its sprite are set.
    eng::RectTransform* rect = propImage->rectTransform();
    eng::Vec2 box = pictureBox.x > 0 ? pictureBox : rect->sizeDelta;
    eng::Vec2 size = propImage->sprite->pixelSize();
    if (size.x <= 0 || size.y <= 0 || box.x <= 0 || box.y <= 0) return;
    // The smaller ratio keeps both sides inside the box: a 400x400 sprite in a 200x100 box gives
    // min(0.5, 0.25) = 0.25, so 100x100. A 50x50 sprite gives 2 and is enlarged to the same size.
    float k = std::min(box.x / size.x, box.y / size.y);
    rect->sizeDelta = size * k;
}

void PropMessagePanel::SetData(std::shared_ptr<GamePropData> curGamePropData) {
    // The parameter hides the field of the same name, so "this->" is needed to reach the field.
    this->curGamePropData = std::move(curGamePropData);
}

void PropMessagePanel::Start() {
    if (!curGamePropData) {
        eng::Log::Error("PropMessagePanel: opened without a prop; nothing to show");
        if (render3DTexture) render3DTexture->SetActive(false);
        if (propImage) propImage->gameObject->SetActive(false);
        return;
    }
    const std::string name = UiParts::Lang(curGamePropData->_nameKey);
    if (!curGamePropData->isShow3D) {
        // The name label under "RawImage" disappears with it, so the name goes to imageText
        // instead.
        if (render3DTexture) render3DTexture->SetActive(false);
        if (imageText) imageText->text = name;
        if (propImage) {
            propImage->sprite = AtlasManager::Instance()->GetSpriteByName(curGamePropData->atlasName, curGamePropData->spriteName);
            if (propImage->sprite) FitPicture();
        }
        return;
    }

    if (propImage) propImage->gameObject->SetActive(false);
    if (renderText) renderText->text = name;
    // Made at the template's own placement (far from the rooms), then carried by the panel so
    // the rig goes when the panel closes.
    eng::GameObject* rigObj = eng::Instantiate(Util::GetGameObjectByPath(RENDER_CAMERA_TEMPLATE), nullptr);
    if (!rigObj) return;
    rigObj->transform()->SetParent(transform, true);
    RendererGameProp* rig = rigObj->GetComponent<RendererGameProp>();
    if (!rig) {
        eng::Log::Error("PropMessagePanel: \"%s\" carries no RendererGameProp", RENDER_CAMERA_TEMPLATE);
        return;
    }
    rig->SetData(curGamePropData);
    // Set only on this path, so GetRenderer() gives null for a 2D prop or a failed rig.
    renderer = rig;
    auto* raw = render3DTexture ? render3DTexture->GetComponent<eng::RawImage>() : nullptr;
    if (raw && rig->RenderCamera()) raw->renderTexture = rig->RenderCamera()->targetTexture;
}

ENG_REGISTER_COMPONENT(PropMessagePanel, UIBase);

}  // namespace game
