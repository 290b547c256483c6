#pragma once
// What the UI hands the renderer each frame: triangles in screen pixels (origin bottom left,
// y up), drawn in order over the 3D picture with alpha blending, each command with one
// texture and an optional clip rectangle. The UI module fills it; the renderer draws it.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/math/Math.h"

namespace eng {

class Texture;
class RenderTexture;

struct UiVertex {
    Vec2 pos;    // pixels
    Vec2 uv;     // 0..1, v = 0 at the top row of the texture
    Color color; // multiplies the texture (sRGB, straight alpha)
};

struct UiDrawCmd {
    std::shared_ptr<Texture> texture;              // null: plain white
    std::shared_ptr<RenderTexture> renderTexture;  // set instead of texture for a camera's picture
    IVec2 clipMin{0}, clipMax{-1};                 // pixels; clipMax < clipMin means no clip
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

struct UiDrawList {
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<UiDrawCmd> cmds;
    void Clear() {
        vertices.clear();
        indices.clear();
        cmds.clear();
    }
};

// The UI module installs the provider; the renderer calls it once per frame after the cameras.
using UiDrawListProvider = std::function<void(UiDrawList&)>;
void SetUiDrawListProvider(UiDrawListProvider provider);
const UiDrawListProvider& GetUiDrawListProvider();

}  // namespace eng
