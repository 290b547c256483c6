#include "game/ui/HintPanel.h"

#include "engine/serialize/FieldIO.h"
#include "engine/serialize/Prefab.h"
#include "engine/ui/Text.h"
#include "game/core/Util.h"
#include "game/data/HintData.h"
#include "game/data/HintDataManager.h"
#include "game/data/LanguageManager.h"
#include "game/data/UserDataManager.h"
#include "game/ui/HintUi.h"
#include "game/ui/MenuServices.h"
#include "game/ui/UIEventListener.h"
#include "game/ui/UiParts.h"

namespace game {

void HintPanel::Awake() {
    eng::Transform* c = UiParts::Trans(transform, "Container");
    hintUiRoot = UiParts::Trans(c, "Scroll View/Viewport/Content");
    titleText = UiParts::Get<eng::Text>(c, "hintText", "text");
    backBtn = UiParts::Object(transform, "backBtn");
    ensurePurchaseRoot = UiParts::Object(transform, "ensurePurchase");
    eng::Transform* e = UiParts::Trans(ensurePurchaseRoot ? ensurePurchaseRoot->transform() : nullptr, "Container");
    ensureTitle = UiParts::Get<eng::Text>(e, "title", "text");
    ensureDesc = UiParts::Get<eng::Text>(e, "desc", "text");
    ensureEyeNumText = UiParts::Get<eng::Text>(e, "eye/Text", "text");
    yesBtn = UiParts::Object(e, "yes");
    yesBtnText = UiParts::Get<eng::Text>(e, "yes/Text", "text");
    noBtn = UiParts::Object(e, "no");
    noBtnText = UiParts::Get<eng::Text>(e, "no/Text", "text");
    ensureTipText = UiParts::Optional<eng::Text>(e, "tip");

    UiParts::SetText(titleText, UiParts::Lang(LanguageManager::HINT));
    UiParts::SetText(ensureTitle, UiParts::Lang(LanguageManager::PURCHASE_HINTS));
    UiParts::SetText(ensureDesc, UiParts::Lang(LanguageManager::ENSURE_PURCHASE_HINT_DESC));
    UiParts::SetText(yesBtnText, UiParts::Lang(LanguageManager::YES));
    UiParts::SetText(noBtnText, UiParts::Lang(LanguageManager::NO));
    UiParts::SetText(ensureTipText, "");

    if (backBtn) UIEventListener::Get(backBtn, true)->onClick = [this](eng::GameObject* o) { CloseThis(o); };
    if (yesBtn) UIEventListener::Get(yesBtn, true)->onClick = [this](eng::GameObject* o) { OnClickYesBtn(o); };
    if (noBtn) UIEventListener::Get(noBtn, true)->onClick = [this](eng::GameObject* o) { OnClickNo(o); };
}

void HintPanel::Start() {
    auto* hints = HintDataManager::Instance();
    if (!hints || !hintUiRoot) return;
    int levelId = MenuServices::CurLevelId();
    if (levelId < 0) return;
    auto prefab = Util::GetGameObjectByPath("UI/HintPanel/HintUi");
    if (!prefab) return;
    for (const auto& hint : hints->GetHintDataByLevel(levelId)) {
        eng::GameObject* card = eng::Instantiate(prefab, hintUiRoot);
        auto* ui = card ? card->GetComponent<HintUi>() : nullptr;
        if (!ui) {
            eng::Log::Error("HintPanel: the card template carries no HintUi");
            if (card) eng::Destroy(card);
            return;
        }
        ui->SetData(hint, this);
    }
}

void HintPanel::OnBuyHint(HintUi* hinUi) {
    curPurchaseUi = eng::Ref<HintUi>(hinUi);
    UiParts::SetText(ensureTipText, "");
    UiParts::SetActive(ensurePurchaseRoot, true);
    RefreshEnsurePanel();
}

void HintPanel::RefreshEnsurePanel() {
    HintUi* ui = curPurchaseUi.Get();
    if (!ui || !ui->curHintData) return;
    UiParts::SetText(ensureEyeNumText, std::to_string(ui->curHintData->price));
}

void HintPanel::OnClickNo(eng::GameObject*) { UiParts::SetActive(ensurePurchaseRoot, false); }

void HintPanel::OnClickYesBtn(eng::GameObject*) {
    HintUi* ui = curPurchaseUi.Get();
    auto* user = UserDataManager::Instance();
    if (!ui || !ui->curHintData || !user) {
        UiParts::SetActive(ensurePurchaseRoot, false);
        return;
    }
    if (ui->curHintData->IsUnlocked()) {
        // Already open (a video finished meanwhile): nothing to pay for.
        UiParts::SetActive(ensurePurchaseRoot, false);
        return;
    }
    if (!user->ConsumeEyeNum(ui->curHintData->price)) {
        UiParts::SetText(ensureTipText, UiParts::Lang(NOT_ENOUGH_EYES));
        return;
    }
    UiParts::SetActive(ensurePurchaseRoot, false);
    ui->PurchaseSuccess();
}

ENG_REGISTER_COMPONENT(HintPanel, UIBase);

}  // namespace game
