/*
 * Runs several puzzle chains from named events, each step guarded by the selected prop or by what
 * an earlier step left behind. The fireplace is the longest: LightWood shows the fire, TapFire
 * takes the box and then the water, BurnOutWooden swaps the wood for ashes, and RakeBurnWood
 * trades the ashes for a coin prop. The slot machine needs its wheel shown before PullJoystick
 * works, and a timer then slides the calendar out. Other chains set a flag in one handler and
 * return it from another, which stays false until the lock is solved.
 */
#include "game/levels/LevelControl9.h"

#include "engine/anim/Animation.h"
#include "engine/base/Log.h"
#include "engine/scene/Transform.h"
#include "engine/serialize/FieldIO.h"
#include "game/audio/AudioManager.h"
#include "game/data/DialogDataConst.h"
#include "game/data/GamePropConst.h"
#include "game/data/GamePropData.h"
#include "game/data/GamePropDatamanager.h"
#include "game/interactive/Gate.h"
#include "game/interactive/MoveObj.h"
#include "game/interactive/RotateObj.h"
#include "game/level/InteractiveBase.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {
constexpr const char* FIRE_PLACE = "walls/wall2/ChamferBox001/GameObject/";
constexpr const char* MACHINE = "walls/wall4/Box012/";

// A missing object is skipped without a log line, so callers need no null check.
void SetShown(const eng::Ref<eng::GameObject>& obj, bool shown) {
    if (eng::GameObject* o = obj.Get()) o->SetActive(shown);
}
// A missing object counts as hidden, which makes PullJoystick refuse as if the wheel were not
// fitted.
bool IsShown(const eng::Ref<eng::GameObject>& obj) {
    eng::GameObject* o = obj.Get();
    return o && o->IsActiveSelf();
}
}  // namespace

LevelControl9::LevelControl9() {
    // The prefixes are copied into std::string because two C string pointers cannot be joined with
    // +.
    const std::string fire = FIRE_PLACE, machine = MACHINE;
    Hold(gaiziRotateObj, "gaiziRotateObj", "Container/gaizi/gaizi", 0);
    Hold(wooden, "wooden", fire + "wood", 0);
    Hold(burnWooden, "burnWooden", fire + "burnWood", 0);
    Hold(burnFire, "burnFire", fire + "fire", 0);
    Hold(woodBox, "woodBox", fire + "woodBox", 0);
    Hold(rouletteGaiZi, "rouletteGaiZi", "walls/wall1/Roulette/head_Roulette", 0);
    Hold(laohu_head_Roulette, "laohu_head_Roulette", machine + "laohu_head_Roulette", 0);
    Hold(Joystick, "Joystick", machine + "Joystick", 0);
    Hold(rili, "rili", machine + "rili", 0);
    Hold(secondChess, "secondChess", "Container/finalChess", 0);
    Hold(finalChessCoin, "finalChessCoin", "Container/finalChess/finalChess_coin", 0);
    Hold(finalGate, "finalGate",
         "walls/wall3/SM_Bld_Bunker_Wall_Caution_Door_01/SM_Bld_Bunker_Wall_Caution_Door_Opening_01", 0);

    On("wood", [this] { LightWood(); });
    On("fire", [this] { TapFire(); });
    On("burnWood", [this] { RakeBurnWood(); });
    On("gaiziCollier", [this] { TapGaiZi(); });
    On("SM_Prop_Crate_01", [this] { return isOpenGaiZi; });
    On("physPassLock_UnLock", [this] {
        if (RotateObj* cover = rouletteGaiZi.Get()) cover->Interactive();
        isOpenRoulet = true;
    });
    On({"head_Roulette", "rouletCoin"}, [this] { return isOpenRoulet; });
    // No flag records the fitted wheel: its being shown is the record, and PullJoystick reads
    // exactly that.
    On("rouletteCheck", [this] {
        if (!IsSelectProp(GamePropConst::Roulette)) return;
        UseCurProp();
        SetShown(laohu_head_Roulette, true);
    });
    On("Joystick", [this] { return PullJoystick(); });
    On("physPassLock_puke_UnLock", [this] { isPukeOpen = true; });
    On("rouletCoin_puke", [this] { return isPukeOpen; });
    On("firstChess_UnLock", [this] {
        ShowDialog(DialogDataConst::open_chess);
        SetShown(secondChess, true);
    });
    On("chess_side_Lock_UnLock", [this] {
        SetShown(finalChessCoin, true);
        isOpenSecondCess = true;
    });
    On("finalChess_coin", [this] { return isOpenSecondCess; });
    On("coinMachineBtn", [this] { PressCoinMachineBtn(); });
    On("SM_Bld_Bunker_Wall_Caution_Door_Opening_01_In_Gate", [this] { FinishLevel(); });
}

void LevelControl9::Update() {
    // The switch is cleared before the token is given, so setting it once yields one token rather
    // than one per frame.
    if (!test) return;
    test = false;
    GetGameProp(GamePropConst::coin_prop);
}

// The parent is looked up from the wood: first the link its own InteractiveBase holds, then, if
// that is empty, the InteractiveBase on its direct parent in the scene. Callers show their new
// object before calling this.
void LevelControl9::RelinkFirePlace() {
    eng::GameObject* wood = wooden.Get();
    InteractiveBase* self = wood ? wood->GetComponent<InteractiveBase>() : nullptr;
    InteractiveBase* parent = self ? self->parentInteractive.Get() : nullptr;
    if (!parent && wood && wood->Parent()) parent = wood->Parent()->GetComponent<InteractiveBase>();
    if (parent) parent->SetAllSonObj();
    else eng::Log::Error("%s: the wood has no parent interactive to belong to", ContractName().c_str());
}

void LevelControl9::LightWood() {
    if (!IsSelectProp(GamePropConst::mathces_prop)) return;
    UseCurProp();
    SetShown(burnFire, true);
    if (AudioManager* audio = AudioManager::Instance())
        audio->PlayVoice(AudioManager::FIRE, AudioType::UnVariable, burnFire.Get(), true, ClipType::Sound);
    RelinkFirePlace();
}

// The same event means two things, told apart by isFireBox. With the water selected before the box
// has burned, the first branch returns silently and the bottle is kept. Once the box is in, the
// water puts the fire out and any other selection gets the hint.
void LevelControl9::TapFire() {
    if (!isFireBox) {
        if (!IsSelectProp(GamePropConst::wooden_box)) return;
        UseCurProp();
        SetShown(woodBox, true);
        // The box is hidden and the input mask destroyed after the same 2 seconds, so both waits
        // must keep using the one constant.
        Invoke([this] { FireFinishBox(); }, FIRE_BOX_SECONDS);
        if (UIManager* ui = UIManager::Instance())
            if (eng::GameObject* mask = ui->CreateUiMask()) eng::Destroy(mask, FIRE_BOX_SECONDS);
        isFireBox = true;
        return;
    }
    if (IsSelectProp(GamePropConst::water_bottle)) {
        UseCurProp();
        BurnOutWooden();
        return;
    }
    ShowDialog(DialogDataConst::get_in_garbon_tip);
}

void LevelControl9::FireFinishBox() { SetShown(woodBox, false); }

// The ashes are shown before the relink so that they join the close-up, and the wood, from which
// the relink starts, is hidden last. Hiding the box again is harmless if FireFinishBox already did
// so.
void LevelControl9::BurnOutWooden() {
    SetShown(burnWooden, true);
    SetShown(woodBox, false);
    RelinkFirePlace();
    // Hiding the fire silences the crackle that plays under it.
    SetShown(burnFire, false);
    SetShown(wooden, false);
}

// The hoop is only checked, not used up, since TapGaiZi needs it too. Hiding the ashes ends the
// step; no flag is kept for it.
void LevelControl9::RakeBurnWood() {
    if (!IsSelectProp(GamePropConst::Hoop_prop)) {
        ShowDialog(DialogDataConst::get_in_garbon_tip);
        return;
    }
    GamePropDatamanager* props = GamePropDatamanager::Instance();
    if (auto coin = props ? props->GetDataById(GamePropConst::coin_prop) : nullptr) GetGameProp(coin);
    else eng::Log::Error("%s: prop %d is not in the prop table", ContractName().c_str(), GamePropConst::coin_prop);
    SetShown(burnWooden, false);
}

// The flag set at the end makes this a one-time action and also lets the SM_Prop_Crate_01 handler
// return true.
void LevelControl9::TapGaiZi() {
    if (isOpenGaiZi) return;
    if (!IsSelectProp(GamePropConst::Hoop_prop)) {
        ShowDialog(DialogDataConst::cannt_open);
        return;
    }
    if (RotateObj* lid = gaiziRotateObj.Get()) lid->Interactive();
    isOpenGaiZi = true;
}

// Returns true only for the one pull that works. Both refusals return false, but only the missing
// wheel shows a tip; a repeated pull is ignored quietly. The flag goes up before the timer starts,
// so RiliOut is queued once, 3.7 seconds after the pull.
bool LevelControl9::PullJoystick() {
    if (isHaveJoystick) return false;
    if (!IsShown(laohu_head_Roulette)) {
        ShowDialog(DialogDataConst::joystick_tip);
        return false;
    }
    isHaveJoystick = true;
    if (AudioManager* audio = AudioManager::Instance())
        audio->PlayVoice(AudioManager::LA_ZHA, AudioType::Variable, nullptr, false, ClipType::Sound);
    for (auto& anim : joyAnimators)
        if (eng::Animation* a = anim.Get()) a->Play();
    Invoke([this] { RiliOut(); }, RILI_OUT_SECONDS);
    return true;
}

void LevelControl9::RiliOut() {
    if (MoveObj* calendar = rili.Get()) calendar->Interactive();
}

// Opening the gate does not end the level: that waits for the separate In_Gate event bound in the
// constructor. Further presses return at the flag, so the line is shown once.
void LevelControl9::PressCoinMachineBtn() {
    if (isOpenFinalGate) return;
    if (Gate* gate = finalGate.Get()) gate->SetOpen();
    ShowDialog(DialogDataConst::open_gate);
    isOpenFinalGate = true;
}

}  // namespace game

using game::LevelControl9;
// joyAnimators is listed with the flags because the constructor gives it no path, unlike the other
// references.
ENG_REGISTER_COMPONENT(LevelControl9, LevelBaseControl, ENG_FIELD(LevelControl9, isOpenGaiZi),
                       ENG_FIELD(LevelControl9, isFireBox), ENG_FIELD(LevelControl9, isOpenRoulet),
                       ENG_FIELD(LevelControl9, isHaveJoystick), ENG_FIELD(LevelControl9, isPukeOpen),
                       ENG_FIELD(LevelControl9, isOpenSecondCess), ENG_FIELD(LevelControl9, isOpenFinalGate),
                       ENG_FIELD(LevelControl9, test), ENG_FIELD(LevelControl9, joyAnimators));
