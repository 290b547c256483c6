#pragma once
// SpriteAtlas: the packed result of an atlas description. The atlaspack tool turns
// assets/Atlases/<Name>.atlas into build/assets/Atlases/<Name>.png and <Name>.atlas.json;
// Resources::Load<SpriteAtlas>("Atlases/<Name>") reads the pair.
//
// Packed description: {"texture": "<Name>.png", "width": W, "height": H,
//   "sprites": [{"name": "add", "rect": [x, y, w, h], "border": [l, b, r, t]}]}
// with rects in pixels from the top left of the texture.
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine/asset/Resource.h"

namespace eng {

class Sprite;
class Texture;

class SpriteAtlas : public Resource {
public:
    std::shared_ptr<Texture> texture;

    // The named sprite; an unknown name answers null and logs once per name.
    std::shared_ptr<Sprite> GetSprite(const std::string& name) const;
    bool HasSprite(const std::string& name) const { return sprites_.count(name) > 0; }
    std::vector<std::string> SpriteNames() const;
    size_t spriteCount() const { return sprites_.size(); }

    static std::vector<std::string> Extensions() { return {".atlas.json"}; }
    static std::shared_ptr<SpriteAtlas> LoadFromFile(const std::string& file);
    // Parses a packed description whose texture is already loaded (tests, tools).
    static std::shared_ptr<SpriteAtlas> FromJson(const std::string& jsonText, std::shared_ptr<Texture> texture,
                                                 const std::string& fileForMessages);

private:
    std::map<std::string, std::shared_ptr<Sprite>> sprites_;
    mutable std::mutex missMutex_;
    mutable std::set<std::string> missed_;
};

}  // namespace eng
