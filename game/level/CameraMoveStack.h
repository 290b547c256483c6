#pragma once
// One entry of the camera's move stack: where a focus flight goes and who asked for it.
#include <functional>

#include "engine/base/Object.h"
#include "engine/scene/Transform.h"

namespace game {

class InteractiveBase;

class CameraMoveStack {
public:
    eng::Ref<eng::Transform> targetPos;          // the camera's world position and rotation when focused
    eng::Ref<InteractiveBase> curInteractObj;    // the object that asked for the focus
    float moveTime = 0.5f;                       // seconds, for the flight in and back out

    void SetData(eng::Transform* targetPos, std::function<void(eng::GameObject*)> popStackLogic,
                 InteractiveBase* curInteractObj, float moveTime);
    // Runs the pop action with obj (the rig root), if there is one.
    void PopStack(eng::GameObject* obj);

private:
    std::function<void(eng::GameObject*)> popStackLogic;
};

}  // namespace game
