/*
 * Trades the selected prop for another after a delay. InteractiveLogic checks the selection and
 * the prize, uses up the held prop, shows a copy of its model at the spot, puts up a UI mask and
 * schedules GetNewProp. The copy, the mask and the callback share BURN_SECONDS, so the display and
 * the block end about when the prize is given.
 */
#include "game/interactive/GasFire.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/serialize/FieldIO.h"
#include "engine/serialize/Prefab.h"
#include "game/core/Util.h"
#include "game/data/GamePropDatamanager.h"
#include "game/interactive/MechSupport.h"
#include "game/level/LevelBaseControl.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {
constexpr int DEFAULT_LAYER = 0;  // the engine's "Default" layer, seen by the level camera

// Recurses because each object holds its own layer; setting the root alone would leave the model's
// child parts on their old one.
void SetLayerAll(eng::Transform* t, int layer) {
    t->gameObject->layer = layer;
    for (int i = 0; i < t->childCount(); ++i) SetLayerAll(t->GetChild(i), layer);
}
}  // namespace

void GasFire::Awake() {
    firePos = transform->Find("firePos");
    if (!firePos) eng::Log::Error("%s: no \"firePos\" child; the burning prop shows at the spot", mech::Who(*this).c_str());
}

void GasFire::Start() {
    levelControl = mech::CurLevel();
    mech::CheckPropId(*this, "needFirePropId", needFirePropId);
    mech::CheckPropId(*this, "getPropId", getPropId);
}

bool GasFire::InteractiveLogic() {
    if (!levelControl) levelControl = mech::CurLevel();
    LevelBaseControl* level = levelControl.Get();
    if (!level || !level->IsSelectProp(needFirePropId)) return true;
    auto* props = GamePropDatamanager::Instance();
    // Burning the prop for nothing would lose it: refuse while the prize is not in the table.
    if (!props || !props->GetDataById(getPropId)) {
        eng::Log::Error("%s: getPropId %d is not in the prop table; the held prop is kept", mech::Who(*this).c_str(),
                        getPropId);
        return true;
    }
    // Read before UseCurProp, since the selection may no longer be there afterwards. The shared
    // pointer keeps the record alive for the model lookup below.
    std::shared_ptr<GamePropData> held = level->CurSelectProp();
    level->UseCurProp();

    eng::Transform* at = firePos ? firePos.Get() : transform;
    auto model = held && !held->renderPath.empty() ? Util::GetGameObjectByPath(held->renderPath) : nullptr;
    // A missing record, an empty renderPath or a failed load costs only the picture; the mask and
    // the prize still follow.
    if (eng::GameObject* copy = model ? eng::Instantiate(model, at) : nullptr) {
        SetLayerAll(copy->transform(), DEFAULT_LAYER);
        copy->transform()->SetLocalPosition(eng::Vec3(0));
        copy->transform()->SetLocalRotation(eng::Quat(1, 0, 0, 0));
        eng::Destroy(copy, BURN_SECONDS);
    }
    if (auto* ui = UIManager::Instance())
        if (eng::GameObject* mask = ui->CreateUiMask()) eng::Destroy(mask, BURN_SECONDS);
    Invoke([this] { GetNewProp(); }, BURN_SECONDS);
    return true;
}

// Runs BURN_SECONDS after the tap, so it tests the level, the table and the prize anew instead of
// relying on the earlier checks.
void GasFire::GetNewProp() {
    if (!levelControl) levelControl = mech::CurLevel();
    auto* props = GamePropDatamanager::Instance();
    LevelBaseControl* level = levelControl.Get();
    std::shared_ptr<GamePropData> prize = props ? props->GetDataById(getPropId) : nullptr;
    if (level && prize) level->GetGameProp(prize);
}

ENG_REGISTER_COMPONENT(GasFire, InteractiveBase, ENG_FIELD(GasFire, needFirePropId), ENG_FIELD(GasFire, getPropId));

}  // namespace game
