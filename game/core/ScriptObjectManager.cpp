#include "game/core/ScriptObjectManager.h"

#include "engine/frame/Engine.h"

namespace game {

ScriptObjectManager* ScriptObjectManager::Instance() {
    if (!_instance) {
        _instance = new ScriptObjectManager();  // lives to the end of the process
        // Tests swap resource roots between world resets; the cache goes with the old roots.
        eng::Engine::AddResetHook("game.ScriptObjectManager", [] { _instance->scriptObjectDic.clear(); });
    }
    return _instance;
}

}  // namespace game
