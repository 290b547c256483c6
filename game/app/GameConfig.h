#pragma once
// GameConfig: sits in the first scene and fixes the persistent manager root, the object named
// "Manager", under which every manager object is made (Singleton::RegistSingleton).
#include "engine/base/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "game/core/Singleton.h"

namespace game {

class GameConfig : public eng::Component {
public:
    // The root of the managers; reads as null before the first GameConfig has awoken.
    static inline eng::Ref<eng::Transform>& managerRoot = detail::managerRoot;

protected:
    void Awake() override;
};

}  // namespace game
