/*
 * Wires the named objects of one dark room to their reactions in the constructor and, in Awake,
 * switches the light root off. That root's active flag is the room's whole power state:
 * TurnFuseSwitch sets it and NeedPower reads it through IsLightOn, so no separate bool has to be
 * kept in step.
 */
#include "game/levels/LevelControl2.h"

#include "engine/base/Log.h"
#include "engine/serialize/FieldIO.h"
#include "game/audio/AudioManager.h"
#include "game/data/DialogDataConst.h"

namespace game {

LevelControl2::LevelControl2() {
    Hold(lightRootRoom1, "lightRootRoom1", "lignthRoot", 0);
    On("fuseSwitchRoom1", [this] { return TurnFuseSwitch(); });
    On({"GasCookerRoom1", "Icebox"}, [this] { return NeedPower(); });
    On("checkFridgeGarbage", [this] { ShowDialog(DialogDataConst::fridge_rot); });
    On("gateRoom1_In_Gate", [this] { FinishLevel(); });
}

void LevelControl2::Awake() {
    LevelBaseControl::Awake();
    InitRoom1();
}

void LevelControl2::InitRoom1() {
    if (eng::GameObject* lights = lightRootRoom1.Get()) lights->SetActive(false);
}

// A missing light root counts as dark, so NeedPower then answers false and shows its dialog.
bool LevelControl2::IsLightOn() const {
    eng::GameObject* lights = lightRootRoom1.Get();
    return lights && lights->IsActiveSelf();
}

// The switch asks before it turns: the first throw lights the room, later ones change nothing.
bool LevelControl2::TurnFuseSwitch() {
    eng::GameObject* lights = lightRootRoom1.Get();
    if (!lights) {
        eng::Log::Error("%s: the fuse switch has no lights to turn on", ContractName().c_str());
        return false;
    }
    if (lights->IsActiveSelf()) return false;
    lights->SetActive(true);
    // The lights come on at once and the circuit dialog follows half a second later, so the change
    // is visible first.
    Invoke([this] { TipFixCir(); }, 0.5f);  // dies with the level
    if (auto* audio = AudioManager::Instance())
        audio->PlayVoice(AudioManager::LA_ZHA, AudioType::Variable, nullptr, false, ClipType::Sound);
    return true;
}

void LevelControl2::TipFixCir() { ShowDialog(DialogDataConst::open_circuit); }

bool LevelControl2::NeedPower() {
    if (IsLightOn()) return true;
    ShowDialog(DialogDataConst::power_up);
    return false;
}

}  // namespace game

using game::LevelControl2;
ENG_REGISTER_COMPONENT(LevelControl2, LevelBaseControl);
