#pragma once
// Texture: RGBA8 pixels on the CPU, uploaded to the GPU by the renderer on first use (and
// again after MarkDirty). Loading decodes on any thread; GPU work happens on the main thread.
// A texture decoded from a file drops its pixels once uploaded and decodes them again if they
// are wanted (EnsurePixels); in a run without graphics (decodeLater) it is not decoded at all
// until then. With decodeInParallel (the game's drawn runs) loading reads only the size and
// hands the decoding to a pool of worker threads, so a scene's images decode side by side
// while the rest of it loads; EnsurePixels (the renderer, before the upload) waits for them.
// Resource paths name PNG or JPEG files ("Textures/wood" → Textures/wood.png).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/asset/Resource.h"

namespace eng {

enum class TextureFilter { Linear, Nearest };
enum class TextureWrap { Repeat, Clamp };
// Rgba8: four bytes a pixel. Coverage8: one byte a pixel, drawn as white with that alpha
// (glyph pages: a quarter of the memory and of every upload).
enum class TextureFormat { Rgba8, Coverage8 };

class Texture : public Resource {
public:
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * BytesPerPixel(), rows from the top
    TextureFormat format = TextureFormat::Rgba8;
    bool srgb = true;             // colour data; false for data textures (masks, glyph coverage)
    bool mipmaps = true;
    TextureFilter filter = TextureFilter::Linear;
    TextureWrap wrap = TextureWrap::Repeat;

    std::string file;  // the image file the pixels come from; empty for pixels made in code

    // False only when decoding them again failed (logged).
    bool EnsurePixels();
    // After an upload: a file's pixels never changed in code are dropped.
    void ReleasePixels();
    static inline bool decodeLater = false;
    static inline bool decodeInParallel = false;
    // Whether the pixels are still being decoded on a worker.
    bool decoding() const { return job_ != nullptr; }

    static std::vector<std::string> Extensions() { return {".png", ".jpg", ".jpeg"}; }
    static constexpr int MAX_SIZE = 8192;  // pixels per side; larger is a damaged or foreign file
    static std::shared_ptr<Texture> LoadFromFile(const std::string& file);
    static std::shared_ptr<Texture> FromPixels(int w, int h, const uint8_t* rgba);
    // A visible magenta/black checker, shown where a texture is missing.
    static std::shared_ptr<Texture> Checker();
    static std::shared_ptr<Texture> White();

    // The next level of a mip chain: max(1, w/2) x max(1, h/2), each pixel the mean of its 2x2
    // block (colour averaged in linear light when srgb). Made on the CPU: a software driver's
    // glGenerateMipmap compiles a blit shader per texture and was most of the first frame.
    static void Downsample(const uint8_t* rgba, int w, int h, bool srgb, std::vector<uint8_t>& out);

    // The smallest power of two not below n (at most MAX_SIZE).
    static int PowerOfTwoAtLeast(int n);
    // The power of two nearest to n (the lower one on a tie), at most MAX_SIZE.
    static int NearestPowerOfTwo(int n);
    // The picture scaled to nw x nh with bilinear filtering (colour in linear light when srgb);
    // across an edge it reads the other side when repeat, the edge itself otherwise.
    static void Resample(const uint8_t* rgba, int w, int h, int nw, int nh, bool srgb, bool repeat, std::vector<uint8_t>& out);

    int BytesPerPixel() const { return format == TextureFormat::Coverage8 ? 1 : 4; }

    // Pixels changed: the renderer uploads them again before the next draw.
    void MarkDirty() { wholeVersion = ++version; }
    // Only the pixels of this rectangle changed: the next upload sends just its rows.
    void MarkDirty(int x, int y, int w, int h);
    uint64_t version = 1;
    uint64_t wholeVersion = 1;  // the last version that changed more than a rectangle
    struct Rect {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // x1, y1 past the end
        bool empty() const { return x1 <= x0 || y1 <= y0; }
    };
    Rect dirty;  // changed since the last upload (by rectangles)
    std::shared_ptr<void> gpu;  // the renderer's handle

private:
    std::shared_ptr<struct DecodeJob> job_;
};

}  // namespace eng
