/*
 * Runs a one-room chain in which most steps check the selected item, spend it, then show or move
 * something. The flags haveDrain, isShowShitiAnim, isModelHandOpen and isLadderDown carry the
 * result of one step to the tap handlers of later ones. The last step is split in time: placing
 * the ruby subscribes to the camera-reset event, whose one-shot handler schedules the ladder's
 * fall, and a tap on the fallen ladder finishes the level.
 */
#include "game/levels/LevelControl5.h"

#include "engine/base/Log.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/scene/Transform.h"
#include "engine/serialize/FieldIO.h"
#include "engine/tween/MaterialTweens.h"
#include "game/audio/AudioManager.h"
#include "game/core/EventDispatcher.h"
#include "game/data/DialogDataConst.h"
#include "game/data/GamePropConst.h"
#include "game/interactive/FluorescentObj.h"
#include "game/interactive/MoveObj.h"
#include "game/interactive/RotateObj.h"

namespace game {

namespace {
void PlaySound(const char* name) {
    if (AudioManager* audio = AudioManager::Instance())
        audio->PlayVoice(name, AudioType::Variable, nullptr, false, ClipType::Sound);
}
}  // namespace

LevelControl5::LevelControl5() {
    Hold(valve, "valve", "walls/wall2/Valve_obj/valve_prop_Water", 0);
    Hold(water, "water", "Container/water", 0);
    Hold(greenBoxCover, "greenBoxCover", "Container/boxes/BOX/box_open_props", 0);
    Hold(fluarWallRenderer_, "fluarWallMaterial", "walls/wall3/GameObject/wall_props", 0);
    Hold(shitiAnim, "shitiAnim", "Container/shiiti_root/shiti", 0);
    Hold(modelHandRotate, "modelHandRotate", "Container/model/modle_finger_props", 0);
    Hold(modelNoHand, "modelNoHand", "Container/model/hand", 0);
    Hold(boxRuby, "boxRuby", "Container/box_ruby", 0);
    Hold(ladder, "ladder", "walls/wall2/ladder/ladder_props", 0);

    On("takeOnValve", [this] { TakeOnValve(); });
    On("valve_prop_Water", [this] { TurnValve(); });
    On("Cabinet", [this] { return TapCabinet(); });
    On("BOX_UnLock", [this] {
        if (RotateObj* cover = greenBoxCover.Get()) cover->Interactive();
    });
    On("wall_props", [this] { SprayWall(); });
    On("shiti", [this] { SawShiti(); });
    // The flag is set when the saw is used, so the hand answers from that moment, without waiting
    // for the animation to end.
    On("modle_hand_r_props", [this] { return isShowShitiAnim; });
    On("check_take_on_hand", [this] { FitHand(); });
    On("crystal_props", [this] { return TapCrystal(); });
    On("checkOnDiamond", [this] { PlaceRuby(); });
    On({"ladder", "ladder_props"}, [this] { TapLadder(); });
}

void LevelControl5::Awake() {
    // The base goes first because InitRoom1 reads fluarWallRenderer_, a held field that the base
    // resolves.
    LevelBaseControl::Awake();
    InitRoom1();
}

void LevelControl5::InitRoom1() {
    // The wall gets its own copy of the reveal material, so the tween touches only this wall.
    if (eng::MeshRenderer* r = fluarWallRenderer_.Get()) {
        fluarWallMaterial = r->material(0);
        if (fluarWallMaterial && !fluarWallMaterial->HasFloat(FluorescentObj::BLOOD_AMOUNT))
            eng::Log::Error("%s: the wall's material has no \"%s\"; the marks cannot show", ContractName().c_str(),
                            FluorescentObj::BLOOD_AMOUNT);
    }
}

// A ruby may be set and the level left before the camera resets. The handler is bound to this
// object, so it has to be taken off here.
void LevelControl5::OnDestroy() {
    if (ladderHandlerOn_)
        EventDispatcher::Instance()->RemoveEventListener(
            EventNameList::CameraResetPosEvent,
            EventDispatcher::EventHandler::Bind(this, &LevelControl5::PutDownLadderLogic));
    ladderHandlerOn_ = false;
    LevelBaseControl::OnDestroy();
}

void LevelControl5::TakeOnValve() {
    // The test must precede UseCurProp, which spends whatever is selected. With another item, or
    // none, the tap passes without a message.
    if (!IsSelectProp(GamePropConst::ID_VALVE)) return;
    UseCurProp();
    if (eng::GameObject* v = valve.Get()) v->SetActive(true);
}

void LevelControl5::TurnValve() {
    // The guard keeps a second turn from calling Interactive again, which could send the water
    // back. The flag is set even if the water object is missing, so the cabinet is not blocked.
    if (haveDrain) return;
    if (MoveObj* w = water.Get()) w->Interactive();
    haveDrain = true;
    PlaySound(AudioManager::LA_SHUI_ZHA);
}

bool LevelControl5::TapCabinet() {
    if (haveDrain) return true;
    ShowDialog(DialogDataConst::need_drain);
    return false;
}

void LevelControl5::SprayWall() {
    if (!IsSelectProp(GamePropConst::ID_Fluorescent_agent)) return;
    UseCurProp();
    // Raises the amount from its present value to 1 over BLOOD_AMOUNT_TIME, 2 seconds. The
    // renderer is passed along because it owns the material being changed.
    if (fluarWallMaterial)
        eng::tween::DOFloat(fluarWallMaterial, fluarWallRenderer_.Get(), FluorescentObj::BLOOD_AMOUNT, 1.0f,
                            BLOOD_AMOUNT_TIME);
}

void LevelControl5::SawShiti() {
    if (!IsSelectProp(GamePropConst::ID_Charged_Chainsaw)) return;
    UseCurProp();
    PlaySound(AudioManager::DIAN_JU);
    if (eng::Animation* anim = shitiAnim.Get()) anim->Play();
    isShowShitiAnim = true;
}

// The hand is shown before the fingers turn, and isModelHandOpen then lets TapCrystal accept the
// tap it refused until now.
void LevelControl5::FitHand() {
    if (!IsSelectProp(GamePropConst::ID_MODEL_HAND)) return;
    UseCurProp();
    if (eng::GameObject* hand = modelNoHand.Get()) hand->SetActive(true);
    if (RotateObj* fingers = modelHandRotate.Get()) fingers->Interactive();
    isModelHandOpen = true;
}

bool LevelControl5::TapCrystal() {
    if (isModelHandOpen) return true;
    ShowDialog(DialogDataConst::unable_take_out);
    return false;
}

void LevelControl5::PlaceRuby() {
    if (!IsSelectProp(GamePropConst::ID_RUBY)) return;
    UseCurProp();
    if (eng::GameObject* ruby = boxRuby.Get()) ruby->SetActive(true);
    ShowDialog(DialogDataConst::fallen_obj);
    // A handler already waiting will do the job; a second one would schedule the fall twice.
    if (ladderHandlerOn_) return;
    EventDispatcher::Instance()->AddEventListener(
        EventNameList::CameraResetPosEvent, EventDispatcher::EventHandler::Bind(this, &LevelControl5::PutDownLadderLogic));
    ladderHandlerOn_ = true;
}

// Removes itself after scheduling the fall, so later camera resets do nothing here, and clears the
// flag so that OnDestroy has no listener left to remove.
void LevelControl5::PutDownLadderLogic(const std::any&) {
    Invoke([this] { PutDownLadder(); }, 0);
    EventDispatcher::Instance()->RemoveEventListener(
        EventNameList::CameraResetPosEvent, EventDispatcher::EventHandler::Bind(this, &LevelControl5::PutDownLadderLogic));
    ladderHandlerOn_ = false;
}

void LevelControl5::PutDownLadder() {
    eng::GameObject* l = ladder.Get();
    if (!l) {
        eng::Log::Error("%s: no ladder to put down", ContractName().c_str());
        return;
    }
    // A ladder without a Rigidbody is still hanging. Adding the body makes it fall, and finding
    // one on a repeated call avoids a second body and a second sound. Rotation is frozen so it
    // drops without tipping over.
    if (!l->GetComponent<eng::Rigidbody>()) {
        auto* body = l->AddComponent<eng::Rigidbody>();
        body->freezeRotation = true;
        PlaySound(AudioManager::LADDER_DOWN);  // the hooks let go
    }
    isLadderDown = true;
}

// isLadderDown is set as the fall begins, so the level can be finished before the ladder has
// landed.
void LevelControl5::TapLadder() {
    if (isLadderDown) FinishLevel();
    else ShowDialog(DialogDataConst::cant_climp_up);
}

}  // namespace game

using game::LevelControl5;
// ladderHandlerOn_ is left out: it describes a live subscription, not progress.
ENG_REGISTER_COMPONENT(LevelControl5, LevelBaseControl, ENG_FIELD(LevelControl5, haveDrain),
                       ENG_FIELD(LevelControl5, isShowShitiAnim), ENG_FIELD(LevelControl5, isModelHandOpen),
                       ENG_FIELD(LevelControl5, isLadderDown));
