#pragma once
// LevelControl5: the flooded room. The water hides the cabinet until the valve is fitted and
// turned; the rest is a chain of props: the fluorescent agent shows the green box's code on the
// wall, the charged chainsaw frees the mannequin's hand, the hand opens the model's fingers
// round the ruby, and the ruby in its setting drops the ladder out of the ceiling hatch.
#include <any>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "game/level/LevelBaseControl.h"

namespace eng {
class Material;
}

namespace game {

class MoveObj;
class RotateObj;

class LevelControl5 : public LevelBaseControl {
public:
    static constexpr float BLOOD_AMOUNT_TIME = 2.0f;       // seconds the wall marks take to show

    eng::Ref<eng::GameObject> valve;          // "walls/wall2/Valve_obj/valve_prop_Water", hidden until fitted
    bool haveDrain = false;
    eng::Ref<MoveObj> water;                  // "Container/water"
    eng::Ref<RotateObj> greenBoxCover;        // "Container/boxes/BOX/box_open_props"
    eng::Material* fluarWallMaterial = nullptr;   // own copy on the renderer at "walls/wall3/GameObject/wall_props"
    eng::Ref<eng::Animation> shitiAnim;       // "Container/shiiti_root/shiti"
    bool isShowShitiAnim = false;
    eng::Ref<RotateObj> modelHandRotate;      // "Container/model/modle_finger_props"
    bool isModelHandOpen = false;
    eng::Ref<eng::GameObject> modelNoHand;    // "Container/model/hand", hidden at first
    eng::Ref<eng::GameObject> boxRuby;        // "Container/box_ruby", hidden at first
    eng::Ref<eng::GameObject> ladder;         // "walls/wall2/ladder/ladder_props"
    bool isLadderDown = false;

    LevelControl5();

    void InitRoom1();
    // One-shot handler of the camera's return to the room after the ruby is set.
    void PutDownLadderLogic(const std::any& data);
    void PutDownLadder();
    bool IsLadderHandlerSubscribed() const { return ladderHandlerOn_; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void TakeOnValve();
    void TurnValve();
    bool TapCabinet();
    void SprayWall();
    void SawShiti();
    void FitHand();
    bool TapCrystal();
    void PlaceRuby();
    void TapLadder();

    eng::Ref<eng::MeshRenderer> fluarWallRenderer_;  // owns fluarWallMaterial; the tween dies with it
    bool ladderHandlerOn_ = false;
};

}  // namespace game
