#pragma once
// Sprite: a rectangle of a texture with 9-slice borders.
//
// Resource paths: "Atlases/<Atlas>/<sprite>" names a sprite of a packed atlas (see
// SpriteAtlas); any other path names a whole PNG ("UI/bg" -> UI/bg.png, no borders).
#include <memory>
#include <string>
#include <vector>

#include "engine/asset/Resource.h"
#include "engine/math/Math.h"

namespace eng {

class Texture;

class Sprite : public Resource {
public:
    std::string name;
    std::shared_ptr<Texture> texture;
    Vec4 rect{0};    // x, y, width, height in texture pixels, from the top left
    Vec4 border{0};  // left, bottom, right, top, in pixels

    Vec2 pixelSize() const { return {rect.z, rect.w}; }
    // Texture coordinates (v = 0 on the top row) of the sprite's bottom-left and top-right.
    Vec2 uvBottomLeft() const;
    Vec2 uvTopRight() const;

    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> texture, std::string name = {});

    static std::vector<std::string> Extensions() { return {".png", ".jpg", ".jpeg"}; }
    static std::shared_ptr<Sprite> LoadFromFile(const std::string& file);
};

}  // namespace eng
