/*
 * Reveals a hidden marking by driving one float on a material that belongs to this object alone.
 * Awake picks the material slot, clones its material and puts the clone back; Start shows the
 * marking at once if the scene asks for it; a tap with the right prop fades it in and reports to
 * the level. curMaterial stays null when Awake finds no renderer or material, so later steps test
 * it.
 */
#include "game/interactive/FluorescentObj.h"

#include "engine/base/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/serialize/FieldIO.h"
#include "engine/tween/MaterialTweens.h"
#include "engine/tween/Tween.h"
#include "game/interactive/MechSupport.h"
#include "game/level/LevelBaseControl.h"

namespace game {

void FluorescentObj::Awake() {
    curLevelControl = mech::CurLevel();
    eng::MeshRenderer* r = gameObject->GetComponent<eng::MeshRenderer>();
    if (!r) {
        eng::Log::Error("%s: no MeshRenderer; the marking cannot show", mech::Who(*this).c_str());
        return;
    }
    // The slot that carries the marking: the first with "_BloodAmount", else the first.
    int slot = 0;
    // Searching by property lets the marking sit in any slot of a renderer with several materials.
    // If none has it, slot 0 is used and the error below is logged.
    for (int i = 0; i < r->materialCount(); ++i)
        if (auto m = r->sharedMaterial(i); m && m->HasFloat(BLOOD_AMOUNT)) {
            slot = i;
            break;
        }
    std::shared_ptr<eng::Material> shared = r->sharedMaterial(slot);
    if (!shared) {
        eng::Log::Error("%s: its renderer has no material; the marking cannot show", mech::Who(*this).c_str());
        return;
    }
    if (!shared->HasFloat(BLOOD_AMOUNT))
        eng::Log::Error("%s: material has no \"%s\" (not a reveal material?)", mech::Who(*this).c_str(), BLOOD_AMOUNT);
    // Its own copy, so that revealing one surface leaves the others of that material hidden.
    curMaterial = shared->Clone();
    r->SetSharedMaterial(slot, curMaterial);
    curRenderer_ = r;
}

void FluorescentObj::Start() {
    if (!curLevelControl) curLevelControl = mech::CurLevel();
    mech::CheckPropId(*this, "needPropId", needPropId);
    // isShow stays false here, so a surface shown from the start still answers the first tap with
    // the right prop.
    if (isShowStart && curMaterial) curMaterial->SetFloat(BLOOD_AMOUNT, 1);
}

bool FluorescentObj::InteractiveLogic() {
    // The reveal, the use of the prop and the report happen at most once.
    if (isShow) return false;
    if (!curLevelControl) curLevelControl = mech::CurLevel();
    LevelBaseControl* level = curLevelControl.Get();
    if (!level || !level->IsSelectProp(needPropId)) return false;
    if (isShouldUse) level->UseCurProp();
    // Only the fade needs the material; without it the tap still counts and the level still hears
    // of it.
    if (curMaterial && curRenderer_)
        eng::tween::DOFloat(curMaterial.get(), curRenderer_.Get(), BLOOD_AMOUNT, 1, REVEAL_SECONDS);
    isShow = true;
    // An object named "Wall" reports "Wall_Blood_Amount". The report goes out as the fade begins,
    // not when its two seconds are over.
    CallToLevel(gameObject->name + "_Blood_Amount");
    return false;
}

ENG_REGISTER_COMPONENT(FluorescentObj, InteractiveBase, ENG_FIELD(FluorescentObj, needPropId),
                       ENG_FIELD(FluorescentObj, isShouldUse), ENG_FIELD(FluorescentObj, isShowStart));

}  // namespace game
