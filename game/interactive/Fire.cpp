/*
 * Runs a fire with two states kept in haveFired: unlit, where a tap with the lighting prop starts
 * the flame and its sound, and lit, where a tap with the second prop uses it up and reports to the
 * level. Start finds the flame child and matches it to the unlit state. The level controller is
 * taken there too and looked up again on a tap if it is missing.
 */
#include "game/interactive/Fire.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/serialize/FieldIO.h"
#include "game/audio/AudioManager.h"
#include "game/interactive/MechSupport.h"
#include "game/level/LevelBaseControl.h"

namespace game {

void Fire::Start() {
    curLevel = mech::CurLevel();
    eng::Transform* eff = transform->Find("fireEff");
    fireEffect = eff ? eff->gameObject : nullptr;
    if (!fireEffect)
        eng::Log::Error("%s: no \"fireEff\" child; it will burn unseen", mech::Who(*this).c_str());
    // A flame left showing in the scene would burn before it is lit.
    else if (!haveFired)
        fireEffect->SetActive(false);
    mech::CheckPropId(*this, "fireNeedObjId", fireNeedObjId);
    mech::CheckPropId(*this, "canFireObjId", canFireObjId);
}

bool Fire::InteractiveLogic() {
    if (!curLevel) curLevel = mech::CurLevel();
    LevelBaseControl* level = curLevel.Get();
    if (!level) {
        eng::Log::Error("%s: no level controller; the tap does nothing", mech::Who(*this).c_str());
        return true;
    }
    if (!haveFired) {
        // A wrong prop leaves everything as it was, yet the tap still answers true.
        if (!level->IsSelectProp(fireNeedObjId)) return true;
        haveFired = true;
        // Only the flame and its sound depend on the child; without it the fire still counts as
        // lit and the prop is still used.
        if (eng::GameObject* eff = fireEffect.Get()) {
            eff->SetActive(true);
            if (auto* audio = AudioManager::Instance())
                audio->PlayVoice(AudioManager::FIRE, AudioType::UnVariable, eff, true, ClipType::Sound);
        }
        level->UseCurProp();
    } else if (level->IsSelectProp(canFireObjId)) {
        level->UseCurProp();
        CallToLevel();
    }
    return true;
}

ENG_REGISTER_COMPONENT(Fire, InteractiveBase, ENG_FIELD(Fire, fireNeedObjId), ENG_FIELD(Fire, canFireObjId),
                       ENG_FIELD(Fire, haveFired));

}  // namespace game
