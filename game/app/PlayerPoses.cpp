/*
 * Puts a running level through its camera poses and calls back in each. Visit() enters the views
 * in turn, turns the rig through four facings, then moves the camera itself onto each focus point
 * below that view. Face() writes the rig's yaw directly, so a pose needs no turning animation. The
 * camera's local position and rotation are the state to protect: they are read once per view at
 * rest and written back after each close-up, before the next focus is handled.
 */
#include "game/app/PlayerPoses.h"

#include <vector>

#include "engine/base/Log.h"
#include "engine/harness/Harness.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/level/CameraControl.h"
#include "game/level/LevelBaseControl.h"
#include "game/level/LevelObjBase.h"
#include "game/level/RoomControl.h"

namespace game {

namespace {

void Face(LevelBaseControl& level, CameraControl& cam, int facing) {
    cam.curRoateY = static_cast<float>(facing * 90);
    cam.transform->SetEulerAngles(eng::Vec3(0, cam.curRoateY, 0));
    if (auto* room = dynamic_cast<RoomControl*>(level.GetCurLevelObj())) room->RefreshWall();
}

// Focus points below `t`, depth-first; the object that flies to it is its owner.
void CollectFocuses(eng::Transform* t, std::vector<eng::Transform*>& out) {
    for (int i = 0; i < t->childCount(); i++) {
        eng::Transform* c = t->GetChild(i);
        // A match does not end the descent, so a focus nested below another focus is collected
        // too.
        if (c->gameObject->name == "cameraFocus" || t->gameObject->name == "cameraFocuses") out.push_back(c);
        CollectFocuses(c, out);
    }
}

eng::GameObject* OwnerOf(eng::Transform* focus) {
    eng::Transform* p = focus->parent();
    // The grouping node is stepped over: both Desk/cameraFocus and Desk/cameraFocuses/a give Desk.
    if (p && p->gameObject->name == "cameraFocuses") p = p->parent();
    return p ? p->gameObject : nullptr;
}

}  // namespace

std::string PlayerPose::Name() const {
    if (focus) return "close-up " + focus->GetPath();
    return "view " + std::to_string(view) + " facing " + std::to_string(facing);
}

bool PlayerPoses::Visit(eng::Harness& harness, LevelBaseControl& level, const std::function<void(const PlayerPose&)>& fn) {
    CameraControl* rig = level.GetCameraControl();
    eng::Camera* camera = rig ? rig->_camera.Get() : nullptr;
    if (!camera) camera = eng::Camera::main();
    if (!rig || !camera || level.AllLevelObjs().empty()) {
        eng::Log::Error("%s: no camera rig or no views to look through", level.ContractName().c_str());
        return false;
    }
    eng::Transform* camT = camera->transform;
    const auto& views = level.AllLevelObjs();
    for (size_t v = 0; v < views.size(); v++) {
        LevelObjBase* view = views[v].Get();
        // Skipped entries keep their index, so a pose's view number is the position in
        // AllLevelObjs().
        if (!view) continue;
        // A view change waits for the camera to stand still (the slide into the last view).
        harness.RunUntil([&] { return !rig->IsMovingCamera() && rig->curMoveStack.empty(); }, 5);
        if (view != level.GetCurLevelObj()) level.ChangeCurLevelObj(view, CameraMoveEff::None, false);
        harness.Frames(2);
        if (view != level.GetCurLevelObj()) {
            eng::Log::Error("%s: the check cannot stand in view %zu", level.ContractName().c_str(), v);
            continue;
        }
        // Kept relative to the parent, so the same values fit whichever facing the rig has when
        // they are restored.
        const eng::Vec3 restPos = camT->localPosition();
        const eng::Quat restRot = camT->localRotation();
        eng::Vec3 forwards[4];
        for (int f = 0; f < 4; f++) {
            Face(level, *rig, f);
            forwards[f] = camT->forward();
            fn(PlayerPose{static_cast<int>(v), f, nullptr, camera});
        }
        std::vector<eng::Transform*> focuses;
        CollectFocuses(view->transform, focuses);
        for (eng::Transform* focus : focuses) {
            eng::GameObject* owner = OwnerOf(focus);
            // The facing the player taps the owner from: it is shown there, and it looks most
            // nearly the focus's way.
            int best = -1;
            // Below any dot product of unit vectors, so the first facing that shows the owner is
            // taken. Dots of 0.2, 0.9, -0.2 and -0.9 choose facing 1; on a tie the lower facing
            // stays.
            float bestDot = -2;
            for (int f = 0; f < 4; f++) {
                Face(level, *rig, f);
                if (!owner || !owner->IsActiveInHierarchy()) continue;
                float d = glm::dot(forwards[f], focus->forward());
                if (d > bestDot) bestDot = d, best = f;
            }
            if (best < 0) continue;  // never shown: nothing flies there
            // The search left the rig at facing 3. Turn it before placing the camera, as a later
            // turn would carry the camera off the focus.
            Face(level, *rig, best);
            camT->SetPositionAndRotation(focus->position(), focus->rotation());
            fn(PlayerPose{static_cast<int>(v), best, focus, camera});
            camT->SetLocalPosition(restPos);
            camT->SetLocalRotation(restRot);
        }
        Face(level, *rig, 0);
    }
    harness.RunUntil([&] { return !rig->IsMovingCamera(); }, 5);
    if (LevelObjBase* first = views[0].Get(); first && first != level.GetCurLevelObj())
        level.ChangeCurLevelObj(first, CameraMoveEff::None, false);
    Face(level, *rig, 0);
    harness.Frames(2);
    return true;
}

}  // namespace game
