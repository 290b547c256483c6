/*
 * Switches one view of a level on and off and gives the camera rig its anchors. Awake finds the
 * anchors, and MoveInCamera passes them on together with the zoom limit.
 */
#include "game/level/LevelObjBase.h"

#include "engine/scene/GameObject.h"
#include "engine/serialize/FieldIO.h"
#include "game/level/CameraControl.h"
#include "game/level/LevelManager.h"

namespace game {

void LevelObjBase::Awake() {
    cameraControlPos = transform->Find("cameraControlPos");
    cameraZoomPos = transform->Find("cameraControlPos/cameraZoomPos");
    if (!cameraControlPos || !cameraZoomPos)
        eng::Log::Error("%s: a view needs \"cameraControlPos/cameraZoomPos\"", transform->GetPath().c_str());
}

CameraControl* LevelObjBase::CurCamera() {
    // Looked up on first use, since the rig may not exist yet when the view wakes, and again if
    // the stored rig is gone.
    if (!curCamera)
        if (LevelManager* m = LevelManager::Instance()) curCamera = m->GetCurLevelCamera();
    return curCamera.Get();
}

void LevelObjBase::MoveInCamera() {
    gameObject->SetActive(true);
    if (CameraControl* cam = CurCamera()) cam->SetPosData(cameraControlPos.Get(), cameraZoomPos.Get(), cameraMaxZoomDis);
}

void LevelObjBase::MoveOutCamera() { gameObject->SetActive(false); }

}  // namespace game

using game::LevelObjBase;
ENG_REGISTER_COMPONENT(LevelObjBase, ENG_NO_BASE, ENG_FIELD(LevelObjBase, cameraMaxZoomDis));
