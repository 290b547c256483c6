/*
 * Runs the opening of the yard level and the taps that depend on its puzzle. StartProcessLogic is
 * entered again by each panel's end callback, and moves on from story to guide to dialog by
 * looking at what has been seen. The tap handlers share two flags: cutting the chain sets
 * isRound1FenceOpen, which the door needs, and the fluid sets isRound1RoomOpen, which lets the
 * next tap leave. They return false where a tap is refused or already dealt with.
 */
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

// Names are registered in the constructor so that they are in place before the base's Awake
// resolves the held fields. The strings must match the scene's objects.
LevelControl1::LevelControl1() {
    Hold(chain_prop, "chain_prop", std::string(CONTAINER_PATH) + "/FenceGate/Iron chain_props");
    Hold(fenceGate, "fenceGate", std::string(CONTAINER_PATH) + "/FenceGate/Fence_03_props");
    On("car", [this] { return TapCar(); });
    On("Fences", [this] { return TapFences(); });
    // This tap has no condition of its own; it gives the fluid that TapDoor later asks for.
    On("fire", [this] { GetGameProp(GamePropConst::ID_CORROSIVE_FLUID); });
    On("Iron chain_props", [this] { return TapChain(); });
    On({"Fire_focus", "Caustic_props"}, [this] { return TapPastTheFence(); });
    On("door_props", [this] { return TapDoor(); });
}

void LevelControl1::Awake() {
    LevelBaseControl::Awake();
    InitRound1();
}

// The held fields are resolved by the base; nothing else to find.
void LevelControl1::InitRound1() {}

void LevelControl1::Start() {
    LevelBaseControl::Start();
    StartProcessLogic();
}

// Each call performs the first step still open. On a first play that is the story, then the guide,
// then the dialog; later plays skip the story because its flag is stored, while the guide depends
// on isShowGuide, which starts false.
void LevelControl1::StartProcessLogic() {
    UIManager* ui = UIManager::Instance();
    if (!HaveOpenStoryBg()) {
        auto* story = ui ? ui->CreateUIAs<StartBgPanel>(UIType::StartBgPanel) : nullptr;
        eng::Ref<LevelControl1> self(this);
        auto end = [self] {
            // Stored before the level is looked up, so a story seen to the end counts even if the
            // level is gone. It must also precede PlayBgmIn, which stays silent until the flag is
            // set.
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
                // Has to be set before the call below, or the guide would be asked for again,
                // endlessly if the panel cannot be opened.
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

// Holds back music requested before the story has been seen; the story's end callback asks again.
void LevelControl1::PlayBgmIn() {
    if (HaveOpenStoryBg()) LevelBaseControl::PlayBgmIn();
}

// A request that comes before both panels are done is dropped, and StartProcessLogic makes its own
// once they are.
void LevelControl1::ShowOpenDialog() {
    if (HaveOpenStoryBg() && isShowGuide) LevelBaseControl::ShowOpenDialog();
}

bool LevelControl1::TapCar() {
    // Only a turn of exactly 0 counts as the front, and a level without a camera is treated as the
    // wrong angle.
    if (cameraControl && cameraControl->curRoateY == 0) return true;
    ShowDialog(DialogDataConst::change_another_angle);
    return false;
}

bool LevelControl1::TapFences() {
    // The hint does not refuse the tap: unlike TapPastTheFence, this handler returns true either
    // way.
    if (!isRound1FenceOpen) ShowDialog(DialogDataConst::open_fence_door);
    return true;
}

bool LevelControl1::TapChain() {
    if (!IsSelectProp(GamePropConst::ID_SPLIERS)) return true;
    UseCurProp();
    if (eng::GameObject* chain = chain_prop.Get()) eng::Destroy(chain);
    chain_prop.Reset();
    if (InteractiveBase* gate = fenceGate.Get()) gate->DoInteractive();
    else eng::Log::Error("%s: the chain is cut but there is no fence gate to open", gameObject->name.c_str());
    // Set even when no gate was found, so that the door and the objects past the fence do not stay
    // blocked.
    isRound1FenceOpen = true;
    return true;
}

bool LevelControl1::TapPastTheFence() {
    if (isRound1FenceOpen) return true;
    ShowDialog(DialogDataConst::open_fence_door);
    return false;
}

// The order of the checks matters. With the fence open, the tap with the fluid uses it up, sets
// isRound1RoomOpen and returns true; the next tap finds the flag set and finishes the level,
// whatever prop is selected.
bool LevelControl1::TapDoor() {
    if (!isRound1FenceOpen) {
        ShowDialog(DialogDataConst::open_fence_door);
        return false;
    }
    if (isRound1RoomOpen) {
        FinishLevel();
        return false;
    }
    if (IsSelectProp(GamePropConst::ID_CORROSIVE_FLUID)) {
        UseCurProp();
        isRound1RoomOpen = true;
        return true;
    }
    ShowDialog(DialogDataConst::door_is_locked);
    return false;
}

}  // namespace game

using game::LevelControl1;
ENG_REGISTER_COMPONENT(LevelControl1, LevelBaseControl, ENG_FIELD(LevelControl1, isShowGuide),
                       ENG_FIELD(LevelControl1, isRound1FenceOpen), ENG_FIELD(LevelControl1, isRound1RoomOpen));
