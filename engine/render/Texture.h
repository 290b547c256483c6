#pragma once
// Texture: RGBA8 pixels on the CPU, uploaded to the GPU by the renderer on first use (and
// again after MarkDirty). Loading decodes on any thread; GPU work happens on the main thread.
// Resource paths name PNG or JPEG files ("Textures/wood" → Textures/wood.png).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/asset/Resource.h"

namespace eng {

enum class TextureFilter { Linear, Nearest };
enum class TextureWrap { Repeat, Clamp };

class Texture : public Resource {
public:
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4, rows from the top
    bool srgb = true;             // colour data; false for data textures (masks, glyph coverage)
    bool mipmaps = true;
    TextureFilter filter = TextureFilter::Linear;
    TextureWrap wrap = TextureWrap::Repeat;

    static std::vector<std::string> Extensions() { return {".png", ".jpg", ".jpeg"}; }
    static constexpr int MAX_SIZE = 8192;  // pixels per side; larger is a damaged or foreign file
    static std::shared_ptr<Texture> LoadFromFile(const std::string& file);
    static std::shared_ptr<Texture> FromPixels(int w, int h, const uint8_t* rgba);
    // A visible magenta/black checker, shown where a texture is missing.
    static std::shared_ptr<Texture> Checker();
    static std::shared_ptr<Texture> White();

    // Pixels changed: the renderer uploads them again before the next draw.
    void MarkDirty() { version++; }
    uint64_t version = 1;
    std::shared_ptr<void> gpu;  // the renderer's handle
};

}  // namespace eng
