/*
 * Sends the camera to a focus point and remembers in isInteractive that it is there. A tap asks
 * the level first, then builds a CameraMoveStack entry and pushes it onto the camera rig; the
 * entry's callback clears the flag, so a later tap can focus again. FocusLogic works on whatever
 * cameraFocusPos holds, which lets a derived class choose the point before calling it.
 */
#include "game/interactive/FocusParentObj.h"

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
CameraControl* CurLevelCamera() {
    auto* manager = LevelManager::Instance();
    auto* level = manager ? manager->GetCurLevelControl() : nullptr;
    return level ? level->GetCameraControl() : nullptr;
}
}  // namespace

void FocusParentObj::Awake() {
    // A missing child is reported at the first tap: FocusMoreParentObj has none by design.
    cameraFocusPos = transform->Find("cameraFocus");
}

void FocusParentObj::Start() {
    SetAllSonObj();
    cameraControl = CurLevelCamera();
}

bool FocusParentObj::InteractiveLogic() { return FocusLogic(); }

bool FocusParentObj::FocusLogic() {
    // The level is asked even while focused, so a refusal answers true and stops the tap before
    // the flag is looked at.
    if (!InteractiveBase::CallToLevel()) return true;
    if (isInteractive) return false;
    if (!cameraControl) cameraControl = CurLevelCamera();  // made later than this object
    if (!cameraControl || !cameraFocusPos) {
        // If both the point and the camera are missing, the message names the missing child.
        eng::Log::Error("%s %s: %s; cannot focus", TypeName().c_str(), transform->GetPath().c_str(),
                        cameraFocusPos ? "no level camera" : "no \"cameraFocus\" child");
        return true;
    }
    auto entry = std::make_shared<CameraMoveStack>();
    // The entry can outlive this object, so the callback holds a Ref and tests it instead of
    // capturing a bare this.
    eng::Ref<FocusParentObj> self(this);
    entry->SetData(
        cameraFocusPos.Get(),
        [self](eng::GameObject*) {
            if (auto* obj = self.Get()) obj->isInteractive = false;
        },
        this, cameraMoveTime);
    // A refused push leaves the flag false, so the next tap tries again.
    if (cameraControl->PushMoveStack(entry)) isInteractive = true;
    return true;
}

ENG_REGISTER_COMPONENT(FocusParentObj, InteractiveBase, ENG_FIELD(FocusParentObj, isInteractive),
                       ENG_FIELD(FocusParentObj, cameraMoveTime));

}  // namespace game
