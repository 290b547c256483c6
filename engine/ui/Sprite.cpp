/*
 * Builds sprites either from a whole image file or by taking an entry out of a packed atlas, and
 * turns their pixel rectangles into texture coordinates. The generator registered during static
 * initialisation splits a path under "Atlases/" into atlas and sprite name.
 */
#include "engine/ui/Sprite.h"

#include <filesystem>

#include "engine/asset/Resources.h"
#include "engine/render/Texture.h"
#include "engine/ui/SpriteAtlas.h"

namespace eng {

namespace {
// "Atlases/<Atlas>/<sprite>" resolves through the packed atlas.
const bool gAtlasSprites = [] {
    Resources::RegisterGenerator<Sprite>("Atlases/", [](const std::string& path) -> std::shared_ptr<Sprite> {
        size_t slash = path.rfind('/');
        // The prefix's own slash is at index 7, so "Atlases/add" (no sprite part) and
        // "Atlases//add" (slash at 8, empty atlas name) are both refused.
        if (slash == std::string::npos || slash <= 8) return nullptr;
        auto atlas = Resources::Load<SpriteAtlas>(path.substr(0, slash));
        if (!atlas) return nullptr;
        return atlas->GetSprite(path.substr(slash + 1));
    });
    return true;
}();
}  // namespace

Vec2 Sprite::uvBottomLeft() const {
    if (!texture || texture->width <= 0 || texture->height <= 0) return Vec2(0, 1);
    // Rows count downwards, so the bottom edge is y plus height: rect (0, 0, 32, 16) in a 64x64
    // texture gives (0, 0.25) here and (0.5, 0) for the top right.
    return Vec2(rect.x / texture->width, (rect.y + rect.w) / texture->height);
}

Vec2 Sprite::uvTopRight() const {
    if (!texture || texture->width <= 0 || texture->height <= 0) return Vec2(1, 0);
    return Vec2((rect.x + rect.z) / texture->width, rect.y / texture->height);
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> texture, std::string name) {
    if (!texture) return nullptr;
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    s->rect = Vec4(0, 0, texture->width, texture->height);
    // Moved last, because the line above still reads the size through this pointer.
    s->texture = std::move(texture);
    return s;
}

std::shared_ptr<Sprite> Sprite::LoadFromFile(const std::string& file) {
    return FromTexture(Texture::LoadFromFile(file), std::filesystem::path(file).stem().string());
}

}  // namespace eng
