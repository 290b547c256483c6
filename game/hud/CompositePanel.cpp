/*
 * Shows the offered props and tries to combine them in the current level. Awake finds the displays
 * and wires the taps, SetData hands over the props, and Start puts them on the displays, so
 * SetData has to be called before Start runs. A tap on the button closes the panel, looks for a
 * recipe and then either swaps the materials for the product or shows a dialog.
 */
#include "game/hud/CompositePanel.h"

#include "engine/base/Log.h"
#include "engine/serialize/FieldIO.h"
#include "engine/ui/Text.h"
#include "game/data/CompositeDataManager.h"
#include "game/data/DialogDataConst.h"
#include "game/data/GamePropData.h"
#include "game/data/LanguageManager.h"
#include "game/hud/CompositeUi.h"
#include "game/level/LevelBaseControl.h"
#include "game/level/LevelManager.h"
#include "game/ui/UiParts.h"
#include "game/ui/UIEventListener.h"

namespace game {

void CompositePanel::Awake() {
    eng::GameObject* container = UiParts::OptionalObject(transform, "Container");
    eng::Transform* c = container ? container->transform() : nullptr;
    if (eng::GameObject* materialRoot = UiParts::OptionalObject(c, "materialRoot"))
        compositeUis = materialRoot->GetComponentsInChildren<CompositeUi>();
    compositeBtn = UiParts::OptionalObject(c, "compositeBtn");
    compositeText = UiParts::Optional<eng::Text>(c, "compositeBtn/Text");
    titleText = UiParts::Optional<eng::Text>(c, "title");
    // Reported once for the whole layout; each part is tested again before use, so an incomplete
    // template still opens.
    if (!container || compositeUis.empty() || !compositeBtn || !compositeText || !titleText)
        eng::Log::Error("CompositePanel: needs \"Container\" with \"materialRoot\" displays, \"compositeBtn/Text\" and \"title\"");

    if (compositeBtn)
        UIEventListener::Get(compositeBtn, true)->onClick = [this](eng::GameObject* o) { OnClickComposite(o); };
    const std::string composite = UiParts::Lang(LanguageManager::COMPOSITE);
    if (compositeText) compositeText->text = composite;
    if (titleText) titleText->text = composite;
    // The level is taken when the panel is created and checked again at the tap, as it may be gone
    // by then.
    if (auto* levels = LevelManager::Instance()) curLevelControl = levels->GetCurLevelControl();
    // A tap on the background, outside the buttons, closes without combining.
    UIEventListener::Get(gameObject, false)->onClick = [this](eng::GameObject* o) { CloseThis(o); };
}

// Just stores the list; a call after Start changes what is combined but not what is displayed.
void CompositePanel::SetData(const std::vector<std::shared_ptr<GamePropData>>& materialPropDatas) {
    this->materialPropDatas = materialPropDatas;
}

void CompositePanel::Start() {
    if (materialPropDatas.size() > compositeUis.size())
        eng::Log::Error("CompositePanel: %zu props offered, %zu displays; the rest are not shown",
                        materialPropDatas.size(), compositeUis.size());
    // Stops at the shorter list: 2 props on 3 displays leave the third without data. Props beyond
    // the displays stay in materialPropDatas and still count for the recipe.
    for (size_t i = 0; i < materialPropDatas.size() && i < compositeUis.size(); i++)
        compositeUis[i]->SetData(materialPropDatas[i]);
}

void CompositePanel::OnClickComposite(eng::GameObject*) {
    // Closes first, so the panel goes away whatever the outcome. The members are still read below,
    // so CloseThis must not destroy the panel before this method returns.
    CloseThis(nullptr);
    LevelBaseControl* level = curLevelControl.Get();
    if (!level) {
        eng::Log::Error("CompositePanel: no level to combine in");
        return;
    }
    auto* recipes = CompositeDataManager::Instance();
    // A missing recipe manager ends like a missing recipe, with a null product.
    std::shared_ptr<GamePropData> product = recipes ? recipes->CompositeGameProp(materialPropDatas) : nullptr;
    if (!product) {
        // Returns before UseProp, so a failed attempt uses up no materials.
        level->ShowDialog(DialogDataConst::nothing_happened);
        return;
    }
    // The materials are used before the product is handed over, both through the level that was
    // current when the panel opened.
    level->UseProp(materialPropDatas);
    level->GetGameProp(product);
}

ENG_REGISTER_COMPONENT(CompositePanel, UIBase);

}  // namespace game
