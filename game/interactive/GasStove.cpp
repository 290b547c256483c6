#include "game/interactive/GasStove.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/serialize/FieldIO.h"
#include "game/audio/AudioManager.h"
#include "game/audio/AudioObject.h"
#include "game/interactive/MechSupport.h"

namespace game {

void GasStove::Awake() {
    FocusParentObj::Awake();
    eng::Transform* knob = transform->Find("gasButton");
    gasButton = knob ? knob->gameObject : nullptr;
    eng::Transform* fires = transform->Find("gasFires");
    fireEffRoot = fires ? fires->gameObject : nullptr;
    if (!gasButton) eng::Log::Error("%s: no \"gasButton\" child; the knob can never be fitted", mech::Who(*this).c_str());
    if (!fireEffRoot) eng::Log::Error("%s: no \"gasFires\" child; the flame cannot show", mech::Who(*this).c_str());
}

void GasStove::Start() {
    FocusParentObj::Start();
    eng::GameObject* flame = fireEffRoot.Get();
    if (!flame) return;
    // The source is made while the flame still shows, so it starts cleanly; hiding the flame
    // then silences it until the first lighting plays it again.
    if (auto* audio = AudioManager::Instance())
        fireAudioObj = audio->PlayVoice(AudioManager::FIRE, AudioType::UnVariable, flame, true, ClipType::Sound);
    // A stove the scene starts lit keeps its flame; every other starts dark.
    if (!isFired) flame->SetActive(false);
}

void GasStove::PutGasButton() {
    eng::GameObject* knob = gasButton.Get();
    if (!knob) return;
    knob->SetActive(true);
    // The knob was hidden when the stove linked its children; link it now, so that it too
    // answers only while the stove is focused.
    SetAllSonObj();
}

void GasStove::InteractGas() {
    isFired = !isFired;
    eng::GameObject* flame = fireEffRoot.Get();
    if (!flame) return;
    flame->SetActive(isFired);
    if (!isFired) return;
    if (auto* audio = AudioManager::Instance())
        if (AudioObject* source = fireAudioObj.Get()) audio->PlayUnVaAudioObj(source);
}

ENG_REGISTER_COMPONENT(GasStove, FocusParentObj, ENG_FIELD(GasStove, isFired));

}  // namespace game
