#pragma once
// AtlasManager: sprites by atlas and sprite name. Atlases ("Atlases/" + name) are loaded at
// most once per run; a missing atlas is not remembered, so a later call tries again.
#include <map>
#include <memory>
#include <string>

namespace eng {
class Sprite;
class SpriteAtlas;
}  // namespace eng

namespace game {

class AtlasManager {
public:
    static AtlasManager* Instance();

    // The sprite, or null (no message) when the atlas or the sprite is missing; the image that
    // asked then shows no picture.
    std::shared_ptr<eng::Sprite> GetSpriteByName(const std::string& atlasName, const std::string& spriteName);

private:
    AtlasManager() = default;
    static inline AtlasManager* _instance = nullptr;
    std::map<std::string, std::shared_ptr<eng::SpriteAtlas>> atlasDic;
};

}  // namespace game
