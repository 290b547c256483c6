#include "game/levels/LevelControl1.h"

#include "engine/base/Log.h"
#include "engine/scene/Transform.h"
#include "engine/serialize/FieldIO.h"
#include "game/data/DialogDataConst.h"
#include "game/data/GamePropConst.h"
#include "game/data/GamePropData.h"
#include "game/data/PlayerPrefsTool.h"
#include "game/level/CameraControl.h"
#include "game/level/InteractiveBase.h"
#include "game/story/GuidePanel.h"
#include "game/story/StartBgPanel.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {
constexpr const char* HAVE_OPEN_STORY_BG = "HAVE_OPEN_STORY_BG";
constexpr const char* CONTAINER_PATH = "round1/Container";
}  // namespace

bool LevelControl1::HaveOpenStoryBg() { return PlayerPrefsTool::GetBool(HAVE_OPEN_STORY_BG, false); }
void LevelControl1::SetHaveOpenStoryBg() { PlayerPrefsTool::SetBool(HAVE_OPEN_STORY_BG, true); }

void LevelControl1::Awake() {
    LevelBaseControl::Awake();
    InitRound1();
}

void LevelControl1::InitRound1() {
    eng::Transform* root = levelObjRoot.Get();
    eng::Transform* container = root ? root->Find(CONTAINER_PATH) : nullptr;
    if (!container) {
        eng::Log::Error("%s: no \"levelObjs/%s\"; the fence cannot be opened", gameObject->name.c_str(), CONTAINER_PATH);
        return;
    }
    if (eng::Transform* chain = container->Find("FenceGate/Iron chain_props")) chain_prop = chain->gameObject;
    else eng::Log::Error("%s: no \"%s/FenceGate/Iron chain_props\"", gameObject->name.c_str(), CONTAINER_PATH);
    if (eng::Transform* gate = container->Find("FenceGate/Fence_03_props")) fenceGate = gate->GetComponent<InteractiveBase>();
    if (!fenceGate)
        eng::Log::Error("%s: no interactive \"%s/FenceGate/Fence_03_props\"", gameObject->name.c_str(), CONTAINER_PATH);
}

void LevelControl1::Start() {
    LevelBaseControl::Start();
    StartProcessLogic();
}

void LevelControl1::StartProcessLogic() {
    UIManager* ui = UIManager::Instance();
    if (!HaveOpenStoryBg()) {
        auto* story = ui ? ui->CreateUIAs<StartBgPanel>(UIType::StartBgPanel) : nullptr;
        eng::Ref<LevelControl1> self(this);
        auto end = [self] {
            SetHaveOpenStoryBg();
            if (LevelControl1* level = self.Get()) {
                level->PlayBgmIn();
                level->StartProcessLogic();
            }
        };
        if (!story) {
            // Without the story panel the level must still be playable: count it as seen.
            eng::Log::Error("%s: the story panel could not be opened", gameObject->name.c_str());
            end();
            return;
        }
        story->SetData({"STORY_BG_1"}, end);
        return;
    }
    if (!isShowGuide) {
        auto* guide = ui ? ui->CreateUIAs<GuidePanel>(UIType::GuidePanel) : nullptr;
        eng::Ref<LevelControl1> self(this);
        auto end = [self] {
            if (LevelControl1* level = self.Get()) {
                level->isShowGuide = true;
                level->StartProcessLogic();
            }
        };
        if (!guide) {
            eng::Log::Error("%s: the guide panel could not be opened", gameObject->name.c_str());
            end();
            return;
        }
        guide->SetData(end);
        return;
    }
    ShowOpenDialog();
}

void LevelControl1::PlayBgmIn() {
    if (HaveOpenStoryBg()) LevelBaseControl::PlayBgmIn();
}

void LevelControl1::ShowOpenDialog() {
    if (HaveOpenStoryBg() && isShowGuide) LevelBaseControl::ShowOpenDialog();
}

bool LevelControl1::DoInteractObjLogic(const std::string& _name) {
    auto selected = CurSelectProp();
    int selectedId = selected ? selected->id : 0;
    if (_name == "car") {
        if (cameraControl && cameraControl->curRoateY == 0) return true;
        ShowDialog(DialogDataConst::change_another_angle);
        return false;
    }
    if (_name == "Fences") {
        if (!isRound1FenceOpen) ShowDialog(DialogDataConst::open_fence_door);
        return true;
    }
    if (_name == "fire") {
        GetGameProp(GamePropConst::ID_CORROSIVE_FLUID);
        return true;
    }
    if (_name == "Iron chain_props") {
        if (selectedId != GamePropConst::ID_SPLIERS) return true;
        UseCurProp();
        if (eng::GameObject* chain = chain_prop.Get()) eng::Destroy(chain);
        chain_prop.Reset();
        if (InteractiveBase* gate = fenceGate.Get()) gate->DoInteractive();
        else eng::Log::Error("%s: the chain is cut but there is no fence gate to open", gameObject->name.c_str());
        isRound1FenceOpen = true;
        return true;
    }
    if (_name == "Fire_focus" || _name == "Caustic_props") {
        if (isRound1FenceOpen) return true;
        ShowDialog(DialogDataConst::open_fence_door);
        return false;
    }
    if (_name == "door_props") {
        if (!isRound1FenceOpen) {
            ShowDialog(DialogDataConst::open_fence_door);
            return false;
        }
        if (isRound1RoomOpen) {
            FinishLevel();
            return false;
        }
        if (selectedId == GamePropConst::ID_CORROSIVE_FLUID) {
            UseCurProp();
            isRound1RoomOpen = true;
            return true;
        }
        ShowDialog(DialogDataConst::door_is_locked);
        return false;
    }
    return true;
}

}  // namespace game

using game::LevelControl1;
ENG_REGISTER_COMPONENT(LevelControl1, LevelBaseControl, ENG_FIELD(LevelControl1, isShowGuide),
                       ENG_FIELD(LevelControl1, isRound1FenceOpen), ENG_FIELD(LevelControl1, isRound1RoomOpen));
