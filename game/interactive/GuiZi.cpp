/*
 * Makes one tap target of a whole cabinet. Awake gathers the drawers below it, and
 * InteractiveLogic either pushes a camera move or, once isFocusCamera is set, hands the tap to
 * ChouTiLogic. The pushed entry carries a callback that clears isFocusCamera, so the next tap
 * focuses again. That callback leaves curOutChouIndex alone, so a drawer left out is still
 * remembered.
 */
#include "game/interactive/GuiZi.h"

#include <memory>

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/serialize/FieldIO.h"
#include "game/interactive/MoveObj.h"
#include "game/level/CameraControl.h"
#include "game/level/CameraMoveStack.h"
#include "game/level/LevelBaseControl.h"
#include "game/level/LevelManager.h"

namespace game {

namespace {
constexpr float GUIZI_MOVE_TIME = 1.0f;  // seconds of the camera flight in

CameraControl* CurLevelCamera() {
    auto* manager = LevelManager::Instance();
    auto* level = manager ? manager->GetCurLevelControl() : nullptr;
    return level ? level->GetCameraControl() : nullptr;
}
}  // namespace

void GuiZi::Awake() {
    cameraFocusPos = transform->Find("cameraFocus");
    curChouTis.clear();
    // A MoveObj on the cabinet's own object is left out, since it is not a drawer.
    for (MoveObj* drawer : gameObject->GetComponentsInChildren<MoveObj>())
        if (drawer->gameObject != gameObject) curChouTis.emplace_back(drawer);
    if (!cameraFocusPos) eng::Log::Error("GuiZi %s: no \"cameraFocus\" child", transform->GetPath().c_str());
    if (curChouTis.empty()) eng::Log::Error("GuiZi %s: no drawer (MoveObj) below it", transform->GetPath().c_str());
}

void GuiZi::Start() {
    SetAllSonObj();
    cameraControl = CurLevelCamera();
}

bool GuiZi::InteractiveLogic() {
    if (isFocusCamera) {
        ChouTiLogic();
        return true;
    }
    if (!cameraControl) cameraControl = CurLevelCamera();
    if (!cameraControl || !cameraFocusPos) {
        eng::Log::Error("GuiZi %s: cannot focus (%s)", transform->GetPath().c_str(),
                        cameraFocusPos ? "no level camera" : "no \"cameraFocus\" child");
        return true;
    }
    auto entry = std::make_shared<CameraMoveStack>();
    // The callback holds a Ref and tests it, because the entry may outlive the cabinet.
    eng::Ref<GuiZi> self(this);
    entry->SetData(
        cameraFocusPos.Get(),
        [self](eng::GameObject*) {
            if (auto* obj = self.Get()) obj->isFocusCamera = false;
        },
        this, GUIZI_MOVE_TIME);
    // Set only when the push is accepted; after a refusal the next tap tries to focus again.
    if (cameraControl->PushMoveStack(entry)) isFocusCamera = true;
    return true;
}

// With three drawers the taps run: 0 out; 0 in and 1 out; 1 in and 2 out; 2 in and the index back
// to -1; then 0 out again. The local i keeps the old index, so when the last drawer closes i + 1
// equals n and nothing opens on that tap.
void GuiZi::ChouTiLogic() {
    const int i = curOutChouIndex;
    const int n = static_cast<int>(curChouTis.size());
    auto step = [this](int index) {
        if (MoveObj* drawer = curChouTis[index].Get())
            drawer->Interactive();
        else
            eng::Log::Error("GuiZi %s: drawer %d is gone", transform->GetPath().c_str(), index);
    };
    if (i >= 0 && i < n) {
        step(i);
        if (i == n - 1) curOutChouIndex = -1;
    }
    if (i + 1 >= 0 && i + 1 < n) {
        step(i + 1);
        curOutChouIndex = i + 1;
    }
}

ENG_REGISTER_COMPONENT(GuiZi, InteractiveBase);

}  // namespace game
