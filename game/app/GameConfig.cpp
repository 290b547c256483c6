#include "game/app/GameConfig.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/serialize/FieldIO.h"

namespace game {

void GameConfig::Awake() {
    // Reloading the first scene brings a second "Manager": the one that already holds the
    // managers stays the root, the new one goes with its scene.
    if (managerRoot) return;
    eng::GameObject* root = eng::GameObject::Find("Manager");
    if (!root) {
        eng::Log::Error("GameConfig: the first scene has no object named \"Manager\"; making one");
        root = eng::GameObject::Create("Manager");
    }
    eng::DontDestroyOnLoad(root);
    managerRoot = root->transform();
}

ENG_REGISTER_COMPONENT(GameConfig, ENG_NO_BASE);

}  // namespace game
