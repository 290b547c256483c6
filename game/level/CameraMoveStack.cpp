/*
 * Holds one focus flight's target, time and asking object, plus an optional action that
 * CameraControl runs through PopStack when leaving the close-up.
 */
#include "game/level/CameraMoveStack.h"

#include "game/level/InteractiveBase.h"

namespace game {

void CameraMoveStack::SetData(eng::Transform* target, std::function<void(eng::GameObject*)> logic,
                              InteractiveBase* obj, float time) {
    targetPos = target;
    popStackLogic = std::move(logic);
    curInteractObj = obj;
    moveTime = time;
}

void CameraMoveStack::PopStack(eng::GameObject* obj) {
    if (popStackLogic) popStackLogic(obj);
}

}  // namespace game
