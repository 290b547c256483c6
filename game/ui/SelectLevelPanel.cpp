#include "game/ui/SelectLevelPanel.h"

#include "engine/serialize/FieldIO.h"
#include "engine/serialize/Prefab.h"
#include "engine/ui/Text.h"
#include "game/core/Util.h"
#include "game/data/LanguageManager.h"
#include "game/data/LevelDataManager.h"
#include "game/ui/MenuServices.h"
#include "game/ui/SelectLevelUi.h"
#include "game/ui/UIEventListener.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiParts.h"

namespace game {

void SelectLevelPanel::Awake() {
    backBtn = UiParts::Object(transform, "backBtn");
    scrollRoot = UiParts::Trans(transform, "selectBg/Scroll View/Viewport/Content");
    titleText = UiParts::Get<eng::Text>(transform, "selectBg/title", "text");
    if (backBtn) UIEventListener::Get(backBtn, true)->onClick = [this](eng::GameObject* o) { OnClose(o); };
    UiParts::SetText(titleText, UiParts::Lang(LanguageManager::STORY));
}

void SelectLevelPanel::Start() {
    MenuServices::StopMusic("BGM");
    MenuServices::PlayMusic("selectLevel");
    auto* levels = LevelDataManager::Instance();
    if (!levels || !scrollRoot) return;
    auto prefab = Util::GetGameObjectByPath("UI/SelectLevelPanel/SelectLevelUi");
    if (!prefab) return;
    for (const auto& level : levels->allLevelDataList) {
        eng::GameObject* card = eng::Instantiate(prefab, scrollRoot);
        auto* ui = card ? card->GetComponent<SelectLevelUi>() : nullptr;
        if (!ui) {
            eng::Log::Error("SelectLevelPanel: the card template carries no SelectLevelUi");
            if (card) eng::Destroy(card);
            return;
        }
        ui->SetData(level, this);
        allSelectUis.emplace_back(ui);
    }
}

void SelectLevelPanel::OnClose(eng::GameObject* obj) {
    CloseThis(obj);
    MenuServices::StopMusic("selectLevel");
    auto* ui = UIManager::Instance();
    auto top = ui ? ui->PeekUi() : nullptr;
    if (top && top->type == UIType::MainUi) MenuServices::PlayMusic("BGM");
}

void SelectLevelPanel::RefreshNextUi(SelectLevelUi* curUi) {
    for (size_t i = 0; i < allSelectUis.size(); ++i) {
        if (allSelectUis[i].Get() != curUi) continue;
        if (i + 1 < allSelectUis.size())
            if (SelectLevelUi* next = allSelectUis[i + 1].Get()) next->RefreshUi();
        return;
    }
}

ENG_REGISTER_COMPONENT(SelectLevelPanel, UIBase);

}  // namespace game
