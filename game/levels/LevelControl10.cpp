/*
 * Runs the kitchen's puzzles and the way out. PutInWeiBo stores the selected item in curWeiBoProp,
 * and JudgeWeiBo, called then and when the knob reports a turn, replaces it with a result if the
 * setting suits. The hand gained there goes to UseOpenHand, which subscribes to the camera's reset
 * event, and that event opens the exit. WalkOut finishes the level, after the closing story if it
 * has not been seen.
 */
#include "game/levels/LevelControl10.h"

#include "engine/base/Log.h"
#include "engine/scene/Transform.h"
#include "engine/serialize/FieldIO.h"
#include "game/audio/AudioManager.h"
#include "game/core/EventDispatcher.h"
#include "game/data/DialogDataConst.h"
#include "game/data/GamePropConst.h"
#include "game/data/GamePropData.h"
#include "game/data/PlayerPrefsTool.h"
#include "game/interactive/Gate.h"
#include "game/interactive/MoveObj.h"
#include "game/interactive/RotateCommon.h"
#include "game/interactive/RotateObj.h"
#include "game/story/StartBgPanel.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {
constexpr const char* IS_HAVE_SEE_END = "IS_HAVE_SEE_END";
constexpr const char* FRIDGE = "walls/wall3/SM_Prop_Bookshelf_02/SM_Bld_House_RanchSlider_01/focus/";
constexpr const char* MICROWAVE = "walls/wall4/focus/";

void SetShown(const eng::Ref<eng::GameObject>& obj, bool shown) {
    if (eng::GameObject* o = obj.Get()) o->SetActive(shown);
}
// A missing object counts as hidden, so a blocker that is not in the scene does not hold the
// player up.
bool IsShown(const eng::Ref<eng::GameObject>& obj) {
    eng::GameObject* o = obj.Get();
    return o && o->IsActiveSelf();
}
// Each id listed here needs a case in JudgeWeiBo. Without one the item would never leave
// curWeiBoProp, and the microwave would refuse all others.
bool IsMicrowaveItem(int id) {
    return id == GamePropConst::Mould_with_baking_water || id == GamePropConst::hold_hand ||
           id == GamePropConst::pissa_prop;
}
}  // namespace

bool LevelControl10::IsHaveSeeEnd() { return PlayerPrefsTool::GetBool(IS_HAVE_SEE_END, false); }
void LevelControl10::SetIsHaveSeeEnd() { PlayerPrefsTool::SetBool(IS_HAVE_SEE_END, true); }

LevelControl10::LevelControl10() {
    const std::string fridge = FRIDGE, microwave = MICROWAVE;
    Hold(fridgeGate1, "fridgeGate1", fridge + "fridgeGate1", 0);
    Hold(fridgeGate2, "fridgeGate2", fridge + "fridgeGate2", 0);
    Hold(holdLianZi, "holdLianZi", fridge + "hold_lianzi", 0);
    Hold(openLianZi, "openLianZi", "walls/wall4/ChamferBox001/handFocus/openLianZi", 0);
    Hold(openHand, "openHand", "walls/wall4/ChamferBox001/handFocus/openHand", 0);
    Hold(weiboController, "weiboController", microwave + "controller", 0);
    Hold(cake, "cake", microwave + "cake", 0);
    Hold(weiboBottomGate, "weiboBottomGate", microwave + "weiboBox/gate", 0);
    Hold(passwordLock, "passwordLock", "walls/wall1/gateLockFocus/passWordLock", 0);
    Hold(endGate, "endGate", "walls/wall1/endGate", 0);
    Hold(hotPizza, "hotPizza", microwave + "hotPiza", 0);

    On("weiboBox", [this] { TapWeiBoBox(); });
    On("weibolu", [this] { PutInWeiBo(); });
    On("controller_Rotate", [this] { JudgeWeiBo(); });
    On("arrowLock1_ArrowUnlocked", [this] {
        if (MoveObj* door = fridgeGate1.Get()) door->Interactive();
    });
    On("arrowLock2_ArrowUnlocked", [this] {
        if (MoveObj* door = fridgeGate2.Get()) door->Interactive();
    });
    On("hand_hold", [this] { return TapHandHold(); });
    On("hold_lianzi", [this] {
        // The red key is not used up here, because TapOpenLianZi needs the same key for the other
        // blocker.
        if (IsSelectProp(GamePropConst::RED_KEY)) SetShown(holdLianZi, false);
    });
    On("openLianZi", [this] { TapOpenLianZi(); });
    // The tap is refused while the cover is still turning or the blocker in front of it is shown.
    On("openHand_focus", [this] {
        RotateObj* cover = openHand.Get();
        return !(cover && cover->IsMoving()) && !IsShown(openLianZi);
    });
    On("handLock", [this] { UseOpenHand(); });
    On("passWordLock", [this] {
        if (RotateObj* cover = passwordLock.Get()) cover->Interactive();
    });
    On("physLock_UnLock", [this] { GetGameProp(GamePropConst::Mould_prop); });
    On("fireBird", [this] { ShowDialog(DialogDataConst::fire_bird); });
    On("endGate_In_Gate", [this] { WalkOut(); });
}

void LevelControl10::OnDestroy() {
    // The handler is bound to this object, so it must not stay subscribed after the level is gone.
    // Removal relies on Bind giving equal handlers for the same object and method.
    if (waitingReset)
        EventDispatcher::Instance()->RemoveEventListener(
            EventNameList::CameraResetPosEvent,
            EventDispatcher::EventHandler::Bind(this, &LevelControl10::OnCameraResetOpenGate));
    waitingReset = false;
    LevelBaseControl::OnDestroy();
}

// With the default settings, the filled mould turns into cake pieces at 5 and only brings a
// message at 1, where it stays inside. At 3 nothing happens at all, not even a message. A missing
// knob gives -1, which matches neither default.
void LevelControl10::JudgeWeiBo() {
    if (!curWeiBoProp) return;
    RotateCommon* knob = weiboController.Get();
    int k = knob ? knob->curIndex : -1;
    bool cold = k == coldWeiBoIndex, hot = k == hotWeiBoIndex;
    if (!cold && !hot) return;
    switch (curWeiBoProp->id) {
    case GamePropConst::Mould_with_baking_water:
        if (hot) {
            ShowDialog(DialogDataConst::nothing_happened);
            return;
        }
        // Emptied before the prop is given, so anything that GetGameProp sets off already finds
        // the microwave free.
        curWeiBoProp = nullptr;
        GetGameProp(GamePropConst::Cake_pieces);
        return;
    case GamePropConst::hold_hand:
        if (cold) {
            ShowDialog(DialogDataConst::nothing_happened);
            return;
        }
        curWeiBoProp = nullptr;
        GetGameProp(GamePropConst::open_hand);
        return;
    case GamePropConst::pissa_prop:
        if (cold) {
            ShowDialog(DialogDataConst::nothing_happened);
            return;
        }
        curWeiBoProp = nullptr;
        // The pizza gives no prop directly: its heated model in the scene is switched on instead.
        SetShown(hotPizza, true);
        return;
    default:
        return;
    }
}

// The knob's active state tells the two stages apart. Until it is shown, only the controller prop
// has an effect; afterwards only the cake pieces do. Fitting the knob ends the tap, so the cake
// needs another one.
void LevelControl10::TapWeiBoBox() {
    bool knobShown = weiboController && weiboController->gameObject->IsActiveSelf();
    if (!knobShown) {
        if (!IsSelectProp(GamePropConst::weibo_controller)) return;
        UseCurProp();
        if (RotateCommon* knob = weiboController.Get()) knob->gameObject->SetActive(true);
        return;
    }
    if (!IsSelectProp(GamePropConst::Cake_pieces)) return;
    UseCurProp();
    SetShown(cake, true);
    if (RotateObj* door = weiboBottomGate.Get()) door->Interactive();
}

void LevelControl10::PutInWeiBo() {
    auto selected = CurSelectProp();
    if (!selected || !IsMicrowaveItem(selected->id)) return;
    if (curWeiBoProp) {
        ShowDialog(DialogDataConst::weibo_be_stand);
        return;
    }
    // Kept before UseCurProp spends the selection, since the judging needs the item's id. It is
    // judged at once because the knob may already be at a fitting setting: a pizza put in at 1 is
    // heated without a turn.
    curWeiBoProp = selected;
    UseCurProp();
    JudgeWeiBo();
}

// The blocker has to be removed with the red key before the clenched hand can be taken.
bool LevelControl10::TapHandHold() {
    if (!IsShown(holdLianZi)) return true;
    ShowDialog(DialogDataConst::unable_take_out);
    return false;
}

void LevelControl10::TapOpenLianZi() {
    if (!IsSelectProp(GamePropConst::RED_KEY)) return;
    SetShown(openLianZi, false);
    // The cover starts moving in the same tap that hides the blocker, so "openHand_focus" keeps
    // refusing until the movement is over.
    if (RotateObj* cover = openHand.Get()) cover->Interactive();
}

void LevelControl10::UseOpenHand() {
    if (!IsSelectProp(GamePropConst::open_hand)) return;
    UseCurProp();
    // The flag prevents a second subscription. Subscribing before the dialog opens means that a
    // camera reset from then on is not missed.
    if (!waitingReset) {
        EventDispatcher::Instance()->AddEventListener(
            EventNameList::CameraResetPosEvent,
            EventDispatcher::EventHandler::Bind(this, &LevelControl10::OnCameraResetOpenGate));
        waitingReset = true;
    }
    ShowDialog(DialogDataConst::open_gate);
}

void LevelControl10::OnCameraResetOpenGate(const std::any&) {
    // Unsubscribes first, so later camera resets do not reach the gate again, and clears the flag
    // so that OnDestroy has nothing left to remove.
    EventDispatcher::Instance()->RemoveEventListener(
        EventNameList::CameraResetPosEvent,
        EventDispatcher::EventHandler::Bind(this, &LevelControl10::OnCameraResetOpenGate));
    waitingReset = false;
    if (Gate* gate = endGate.Get()) gate->SetOpen();
}

void LevelControl10::WalkOut() {
    if (IsHaveSeeEnd()) {
        FinishLevel();
        return;
    }
    // The level's music is stopped only on the path that leads to the story; a repeated visit
    // finishes directly above.
    if (AudioManager* audio = AudioManager::Instance()) audio->StopUnVariVoice(AudioManager::BGM_IN);
    eng::Ref<LevelControl10> self(this);
    auto end = [self] {
        // Stored before the level is checked, so the story counts as seen even if the level went
        // away while the panel was open. FinishLevel needs the level and is skipped in that case.
        SetIsHaveSeeEnd();
        if (LevelControl10* level = self.Get()) level->FinishLevel();
    };
    UIManager* ui = UIManager::Instance();
    auto* story = ui ? ui->CreateUIAs<StartBgPanel>(UIType::StartBgPanel) : nullptr;
    if (!story) {
        // Without the story panel the way out must still finish the level.
        eng::Log::Error("%s: the story panel could not be opened", ContractName().c_str());
        end();
        return;
    }
    story->SetData({"STORY_BG_2"}, end);
}

}  // namespace game

using game::LevelControl10;
ENG_REGISTER_COMPONENT(LevelControl10, LevelBaseControl, ENG_FIELD(LevelControl10, coldWeiBoIndex),
                       ENG_FIELD(LevelControl10, hotWeiBoIndex));
