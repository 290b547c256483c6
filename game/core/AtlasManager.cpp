#include "game/core/AtlasManager.h"

#include "engine/asset/Resources.h"
#include "engine/frame/Engine.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteAtlas.h"

namespace game {

AtlasManager* AtlasManager::Instance() {
    if (!_instance) {
        _instance = new AtlasManager();  // lives to the end of the process
        // Tests swap resource roots between world resets; the cache goes with the old roots.
        eng::Engine::AddResetHook("game.AtlasManager", [] { _instance->atlasDic.clear(); });
    }
    return _instance;
}

std::shared_ptr<eng::Sprite> AtlasManager::GetSpriteByName(const std::string& atlasName, const std::string& spriteName) {
    auto it = atlasDic.find(atlasName);
    if (it == atlasDic.end()) {
        auto atlas = eng::Resources::TryLoad<eng::SpriteAtlas>("Atlases/" + atlasName);
        if (!atlas) return nullptr;
        it = atlasDic.emplace(atlasName, std::move(atlas)).first;
    }
    if (!it->second->HasSprite(spriteName)) return nullptr;
    return it->second->GetSprite(spriteName);
}

}  // namespace game
