/*
 * Runs the in-level HUD: Awake finds the child parts and wires the buttons, Start brings the back
 * button up to date, and from then on taps and level calls drive it. Inventory slots are created
 * in GetNewProp and leave through RemoveSlot, which UseCurProp and UseProp share. curPropUiList
 * and curClickPropUi hold the row and the selection, and both must be kept in step when a slot
 * goes. The backdrop follows the list, so each change to the list ends with RefreshPropListBg.
 */
#include "game/hud/GamePanel.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/serialize/FieldIO.h"
#include "engine/serialize/Prefab.h"
#include "engine/ui/Image.h"
#include "game/core/AtlasManager.h"
#include "game/core/EventDispatcher.h"
#include "game/core/Util.h"
#include "game/level/CameraControl.h"
#include "game/hud/CompositePanel.h"
#include "game/hud/GamePropUi.h"
#include "game/level/LevelBaseControl.h"
#include "game/level/LevelManager.h"
#include "game/story/DialogPanel.h"
#include "game/ui/UiParts.h"
#include "game/ui/UIEventListener.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {
constexpr const char* UI_COMMON = "UICommon";
constexpr const char* PROP_SLOT_TEMPLATE = "UI/GamePropUi";
}  // namespace

void GamePanel::Awake() {
    cameraBackBtn = UiParts::OptionalObject(transform, "cameraBackBtn");
    if (eng::GameObject* root = UiParts::OptionalObject(transform, "gamePropList/Scroll View/Viewport/Content"))
        gamePropRoot = root->transform();
    pauseBtn = UiParts::OptionalObject(transform, "pauseBtn");
    hintBtn = UiParts::OptionalObject(transform, "hintBtn");
    dialogPanel = UiParts::Optional<DialogPanel>(transform, "DialogPanel");
    // The memorial icons are optional: without memorialRoot the list stays empty, no error is
    // logged and RefreshMemorial does nothing.
    if (eng::GameObject* memorialRoot = UiParts::OptionalObject(transform, "memorialRoot"))
        memorialUis = memorialRoot->GetComponentsInChildren<eng::Image>();
    gamePropList = UiParts::OptionalObject(transform, "gamePropList");
    listBtn = UiParts::Optional<eng::Image>(transform, "listBtn");
    if (!cameraBackBtn || !gamePropRoot || !pauseBtn || !hintBtn || !dialogPanel || !gamePropList || !listBtn)
        eng::Log::Error("GamePanel: a part is missing (cameraBackBtn, gamePropList/Scroll View/Viewport/Content, "
                        "pauseBtn, hintBtn, DialogPanel, listBtn)");

    if (cameraBackBtn) UIEventListener::Get(cameraBackBtn, true)->onClick = [this](eng::GameObject* o) { ClickBackCamera(o); };
    if (pauseBtn) UIEventListener::Get(pauseBtn, true)->onClick = [this](eng::GameObject* o) { OnClickPauseBtn(o); };
    if (hintBtn) UIEventListener::Get(hintBtn, true)->onClick = [this](eng::GameObject* o) { OnClickHintBtn(o); };
    if (listBtn) {
        UIEventListener::Get(listBtn->gameObject, true)->onClick = [this](eng::GameObject* o) { OnClickListBtn(o); };
        // The button starts out saying what a tap will do to the row as the template shows it.
        if (gamePropList)
            if (auto sprite = AtlasManager::Instance()->GetSpriteByName(UI_COMMON, gamePropList->IsActiveSelf() ? "sub" : "add"))
                listBtn->sprite = sprite;
    }

    RefreshPropListBg();
    EventDispatcher::Instance()->AddEventListener(EventNameList::RefreshBackCameraBtn,
                                                  EventDispatcher::EventHandler::Bind(this, &GamePanel::RefreshBackCameraBtn));
}

void GamePanel::RefreshPropListBg() {
    if (auto* bg = gamePropList ? gamePropList->GetComponent<eng::Image>() : nullptr)
        bg->SetEnabled(!curPropUiList.empty());
}

// The camera's move stack may have changed before this panel listened, so the back button is set
// once here rather than waiting for an event.
void GamePanel::Start() {
    if (auto* levels = LevelManager::Instance()) curLevelControl = levels->GetCurLevelControl();
    RefreshBackCameraBtn({});
}

void GamePanel::OnDestroy() {
    // The handler is bound from the same object and method as in Awake, which is how the
    // dispatcher can match the entry to remove.
    EventDispatcher::Instance()->RemoveEventListener(EventNameList::RefreshBackCameraBtn,
                                                     EventDispatcher::EventHandler::Bind(this, &GamePanel::RefreshBackCameraBtn));
}

void GamePanel::ClickBackCamera(eng::GameObject*) {
    auto* levels = LevelManager::Instance();
    if (CameraControl* cam = levels ? levels->GetCurLevelCamera() : nullptr) cam->PopMoveStack();
}

void GamePanel::RefreshBackCameraBtn(const std::any&) {
    if (!cameraBackBtn) return;
    auto* levels = LevelManager::Instance();
    CameraControl* cam = levels ? levels->GetCurLevelCamera() : nullptr;
    cameraBackBtn->SetActive(cam && !cam->curMoveStack.empty());
}

void GamePanel::OnClickPauseBtn(eng::GameObject*) {
    if (auto* ui = UIManager::Instance()) ui->CreateUI(UIType::OptionPanel);
}

void GamePanel::OnClickHintBtn(eng::GameObject*) {
    if (auto* ui = UIManager::Instance()) ui->CreateUI(UIType::HintPanel);
}

void GamePanel::OnClickListBtn(eng::GameObject*) {
    if (!gamePropList || !listBtn) return;
    // IsActiveSelf is the only record of whether the row is open, so the new state is derived from
    // it. The icon names the next action: row shown gives "sub", row hidden gives "add".
    const bool show = !gamePropList->IsActiveSelf();
    gamePropList->SetActive(show);
    listBtn->sprite = AtlasManager::Instance()->GetSpriteByName(UI_COMMON, show ? "sub" : "add");
}

std::shared_ptr<GamePropData> GamePanel::CurSelectProp() const {
    GamePropUi* slot = curClickPropUi.Get();
    return slot ? slot->curData : nullptr;
}

// If the slot cannot be made, the record does not enter the row, and a later UseProp with it finds
// nothing to remove.
void GamePanel::GetNewProp(std::shared_ptr<GamePropData> newPropData) {
    if (!newPropData) {
        eng::Log::Error("GamePanel: GetNewProp without a prop record");
        return;
    }
    if (!gamePropRoot) return;
    auto prefab = Util::GetGameObjectByPath(PROP_SLOT_TEMPLATE);
    eng::GameObject* slotObj = eng::Instantiate(prefab, gamePropRoot);
    GamePropUi* slot = slotObj ? slotObj->GetComponent<GamePropUi>() : nullptr;
    if (!slot) {
        eng::Log::Error("GamePanel: \"%s\" carries no GamePropUi; the prop is not shown", PROP_SLOT_TEMPLATE);
        if (slotObj) eng::Destroy(slotObj);
        return;
    }
    // Must precede the slot's Start, which draws the picture from this record.
    slot->SetData(std::move(newPropData), this);
    curPropUiList.emplace_back(slot);
    RefreshPropListBg();
}

void GamePanel::ClickPropUi(GamePropUi* propUi) {
    if (!propUi) return;
    GamePropUi* selected = curClickPropUi.Get();
    if (!selected) {
        propUi->SetSelect(true);
        curClickPropUi = propUi;
        return;
    }
    if (selected == propUi) {
        propUi->SetSelect(false);
        curClickPropUi.Reset();
        return;
    }
    // Neither the highlight nor curClickPropUi changes on this path, so tapping other slots keeps
    // pairing them with the first one until it is tapped again or removed.
    auto* ui = UIManager::Instance();
    if (!ui) return;
    if (auto* panel = ui->CreateUIAs<CompositePanel>(UIType::CompositePanel))
        panel->SetData({selected->curData, propUi->curData});
}

// Takes the slot out of the selection and the list before destroying its object. Needs a non-null
// slot; both callers check for one.
void GamePanel::RemoveSlot(GamePropUi* propUi) {
    // Only a selection of this very slot is cleared; removing another slot through UseProp leaves
    // the current prop selected.
    if (curClickPropUi.Get() == propUi) curClickPropUi.Reset();
    // Also sweeps out entries whose slot no longer exists, so the emptiness test behind the
    // backdrop counts live slots.
    std::erase_if(curPropUiList, [propUi](const eng::Ref<GamePropUi>& r) { return r.Get() == propUi || !r; });
    eng::Destroy(propUi->gameObject);
    RefreshPropListBg();
}

bool GamePanel::UseCurProp() {
    GamePropUi* selected = curClickPropUi.Get();
    if (!selected) return false;
    RemoveSlot(selected);
    return true;
}

// Each entry takes out at most one slot. With two slots on the same record, passing it once leaves
// the second slot, and passing it twice removes both.
void GamePanel::UseProp(const std::vector<std::shared_ptr<GamePropData>>& usePropDatas) {
    for (const auto& data : usePropDatas) {
        if (!data) continue;
        auto it = std::find_if(curPropUiList.begin(), curPropUiList.end(), [&data](const eng::Ref<GamePropUi>& r) {
            return r && r->curData.get() == data.get();
        });
        if (it != curPropUiList.end()) RemoveSlot(it->Get());
    }
}

void GamePanel::TypeDialog(const std::vector<std::shared_ptr<DialogData>>& dialogDatas) {
    if (dialogPanel) dialogPanel->StartType(dialogDatas);
}

void GamePanel::RefreshMemorial(int num) {
    for (size_t i = 0; i < memorialUis.size(); i++) {
        eng::Image* icon = memorialUis[i];
        if (!icon || !icon->IsAlive()) continue;
        // With num 2 and four icons, indices 0 and 1 show as collected, 2 and 3 as missing. A num
        // of 0 or less marks all as missing, one above the icon count marks all as collected.
        const bool got = static_cast<int>(i) < num;
        auto sprite = AtlasManager::Instance()->GetSpriteByName(UI_COMMON, got ? "memorialGetInGame" : "memorialNoGetInGame");
        if (!sprite) continue;  // keep the template's picture rather than show an empty box
        icon->sprite = sprite;
        icon->SetNativeSize();
    }
}

ENG_REGISTER_COMPONENT(GamePanel, UIBase);

}  // namespace game
