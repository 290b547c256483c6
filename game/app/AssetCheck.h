#pragma once
// AssetCheck: every file the game ships is opened and decoded as the game would, so a damaged
// one is named by `roomlock --check-content` instead of failing in a player's hands: fonts
// (every face, and glyphs read), sounds and music (decoded to the end), videos (the first
// frame), textures and sprites (every pixel), meshes, animation clips and controllers, sprite
// atlases, materials. Scenes, prefabs and tables have checks of their own.
#include <string>
#include <vector>

namespace game {

struct ContentError;

class AssetCheck {
public:
    // Every asset under the resource roots.
    static std::vector<ContentError> CheckAll();
    // One file, by its full name; its kind is told by its extension (unknown kinds pass).
    static std::vector<ContentError> CheckFile(const std::string& file);
};

}  // namespace game
