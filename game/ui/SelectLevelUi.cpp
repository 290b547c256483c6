#include "game/ui/SelectLevelUi.h"

#include "engine/serialize/FieldIO.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/AtlasManager.h"
#include "game/data/LanguageManager.h"
#include "game/data/LevelData.h"
#include "game/native/AdsManager.h"
#include "game/ui/MenuServices.h"
#include "game/ui/SelectLevelPanel.h"
#include "game/ui/UIEventListener.h"
#include "game/ui/UiParts.h"

namespace game {

void SelectLevelUi::Awake() {
    titleText = UiParts::Get<eng::Text>(transform, "title", "text");
    levelNameText = UiParts::Get<eng::Text>(transform, "Name", "text");
    memorialText = UiParts::Get<eng::Text>(transform, "memorialText", "text");
    fastestTimeText = UiParts::Get<eng::Text>(transform, "fastTime", "text");
    startBtn = UiParts::Object(transform, "startBtn");
    startBtnText = UiParts::Get<eng::Text>(transform, "startBtn/Text", "text");
    unlockBtn = UiParts::Object(transform, "unlockBtn");
    unlockBtnText = UiParts::Get<eng::Text>(transform, "unlockBtn/Text", "text");
    lockIcon = UiParts::OptionalObject(transform, "lockIcon");
    passIcon = UiParts::OptionalObject(transform, "passIcon");
    if (memorialText) memorialImages = memorialText->gameObject->GetComponentsInChildren<eng::Image>(true);
    if (startBtn) UIEventListener::Get(startBtn, true)->onClick = [this](eng::GameObject* o) { OnClickStartBtn(o); };
    if (unlockBtn) UIEventListener::Get(unlockBtn, true)->onClick = [this](eng::GameObject* o) { OnClickAdUnlock(o); };
}

void SelectLevelUi::Start() { RefreshUi(); }

void SelectLevelUi::SetData(std::shared_ptr<LevelData> levelData, SelectLevelPanel* panel) {
    curLevelData = std::move(levelData);
    selectLevelPanel = eng::Ref<SelectLevelPanel>(panel);
}

void SelectLevelUi::RefreshUi() {
    const LevelData* l = curLevelData.get();
    if (!l) {
        eng::Log::Error("SelectLevelUi: card without a level record");
        return;
    }
    UiParts::SetText(titleText, UiParts::Lang(LanguageManager::PART) + " " + std::to_string(l->levelNum));
    UiParts::SetText(levelNameText, UiParts::Lang(LanguageManager::LEVEL_NAME + std::to_string(l->id)));
    UiParts::SetText(memorialText, UiParts::Lang(LanguageManager::MEMORIAL));
    UiParts::SetText(fastestTimeText, UiParts::Lang(LanguageManager::FSTEST_RECORD) + ": " + l->GetMostSpeed());
    UiParts::SetText(startBtnText, UiParts::Lang(LanguageManager::START));
    UiParts::SetText(unlockBtnText, UiParts::Lang(LanguageManager::UNLOCK));
    UiParts::SetActive(startBtn, l->IsCanPlay());
    UiParts::SetActive(unlockBtn, l->IsCanVideoUnlock());
    UiParts::SetActive(lockIcon, !l->IsCanPlay() && !l->IsCanVideoUnlock());
    UiParts::SetActive(passIcon, l->IsHavePass());
    int got = l->GetCurMostMemorial();
    if (got > static_cast<int>(memorialImages.size())) {
        eng::Log::Error("SelectLevelUi: level %d has %d memorial items but the card shows %d", l->id, got,
                        static_cast<int>(memorialImages.size()));
        got = static_cast<int>(memorialImages.size());
    }
    for (int i = 0; i < got; ++i)
        memorialImages[i]->sprite = AtlasManager::Instance()->GetSpriteByName("UICommon", "memorialGet");
}

void SelectLevelUi::OnClickStartBtn(eng::GameObject*) { MenuServices::PlayInLevel(curLevelData); }

void SelectLevelUi::OnClickAdUnlock(eng::GameObject*) {
    // The answer may come after the card is gone (scene changed): the watched video still
    // unlocks the level.
    eng::Ref<SelectLevelUi> self(this);
    std::shared_ptr<LevelData> level = curLevelData;
    MenuServices::ShowVedioAd(AdsManager::UNLOCK_LEVEL, [self, level] {
        if (SelectLevelUi* card = self.Get()) card->ShowVideoComplete();
        else if (level) level->SetLastLevelPass();
    });
}

void SelectLevelUi::ShowVideoComplete() {
    if (!curLevelData) return;
    curLevelData->SetLastLevelPass();
    RefreshUi();
    if (SelectLevelPanel* panel = selectLevelPanel.Get()) panel->RefreshNextUi(this);
}

ENG_REGISTER_COMPONENT(SelectLevelUi, ENG_NO_BASE);

}  // namespace game
