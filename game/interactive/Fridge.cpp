/*
 * Brings the camera in on the first tap and lets later taps through while it stays. Awake finds
 * the focus point, Start takes the camera rig, and a tap pushes a CameraMoveStack entry whose
 * callback resets isInteractive. That flag decides whether a tap starts a flight or passes on.
 */
#include "game/interactive/Fridge.h"

#include <memory>

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/serialize/FieldIO.h"
#include "game/level/CameraControl.h"
#include "game/level/CameraMoveStack.h"
#include "game/level/LevelBaseControl.h"
#include "game/level/LevelManager.h"

namespace game {

namespace {
constexpr float FRIDGE_MOVE_TIME = 1.0f;  // seconds of the camera flight in

// Gives null when the manager or the level is missing, which callers must expect.
CameraControl* CurLevelCamera() {
    auto* manager = LevelManager::Instance();
    auto* level = manager ? manager->GetCurLevelControl() : nullptr;
    return level ? level->GetCameraControl() : nullptr;
}
}  // namespace

void Fridge::Awake() {
    cameraFocusPos = transform->Find("cameraFocus");
    if (!cameraFocusPos) eng::Log::Error("Fridge %s: no \"cameraFocus\" child", transform->GetPath().c_str());
}

void Fridge::Start() { cameraControl = CurLevelCamera(); }

bool Fridge::InteractiveLogic() {
    if (isInteractive) return false;
    // Start may have run before the camera rig existed, so a tap looks once more before giving up.
    if (!cameraControl) cameraControl = CurLevelCamera();
    if (!cameraControl || !cameraFocusPos) {
        eng::Log::Error("Fridge %s: cannot focus", transform->GetPath().c_str());
        return true;
    }
    auto entry = std::make_shared<CameraMoveStack>();
    // The callback reaches the fridge through a Ref and checks it, as the object may be gone when
    // the entry is released.
    eng::Ref<Fridge> self(this);
    entry->SetData(
        cameraFocusPos.Get(),
        [self](eng::GameObject*) {
            if (auto* obj = self.Get()) obj->isInteractive = false;
        },
        this, FRIDGE_MOVE_TIME);
    // Set only when the rig accepts the entry; otherwise no callback would be due to clear the
    // flag and the fridge would stay marked as focused.
    if (cameraControl->PushMoveStack(entry)) isInteractive = true;
    return true;
}

ENG_REGISTER_COMPONENT(Fridge, InteractiveBase);

}  // namespace game
