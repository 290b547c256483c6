#include "engine/render/Texture.h"

#include <cstdio>
#include <cstring>

#include <stb_image.h>

#include "engine/base/Log.h"

// libstb exports the stb_image implementation, so only the header is included here.

namespace eng {

namespace {
// The formats we ship (PNG, and JPEG from the furniture archives) by their first bytes: stb
// would also take a TGA, whose header says nothing trustworthy, under any name.
bool IsShippedImageFormat(const std::string& file) {
    unsigned char head[8] = {};
    FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return false;
    size_t n = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    static const unsigned char png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (n == 8 && std::memcmp(head, png, 8) == 0) return true;
    return n >= 3 && head[0] == 0xff && head[1] == 0xd8 && head[2] == 0xff;
}
}  // namespace

std::shared_ptr<Texture> Texture::LoadFromFile(const std::string& file) {
    int w = 0, h = 0, channels = 0;
    if (!IsShippedImageFormat(file)) {
        Log::Error("cannot decode image '%s': not a PNG or JPEG file", file.c_str());
        return nullptr;
    }
    if (!stbi_info(file.c_str(), &w, &h, &channels)) {
        Log::Error("cannot decode image '%s': %s", file.c_str(), stbi_failure_reason());
        return nullptr;
    }
    if (w <= 0 || h <= 0 || w > MAX_SIZE || h > MAX_SIZE) {
        Log::Error("cannot decode image '%s': %dx%d is beyond %dx%d", file.c_str(), w, h, MAX_SIZE, MAX_SIZE);
        return nullptr;
    }
    stbi_uc* data = stbi_load(file.c_str(), &w, &h, &channels, 4);
    if (!data) {
        Log::Error("cannot decode image '%s': %s", file.c_str(), stbi_failure_reason());
        return nullptr;
    }
    auto t = FromPixels(w, h, data);
    stbi_image_free(data);
    return t;
}

std::shared_ptr<Texture> Texture::FromPixels(int w, int h, const uint8_t* rgba) {
    auto t = std::make_shared<Texture>();
    if (w <= 0 || h <= 0) {
        Log::Error("Texture::FromPixels: bad size %dx%d", w, h);
        w = h = 1;
        rgba = nullptr;
    }
    t->width = w;
    t->height = h;
    t->pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 255);
    if (rgba) std::memcpy(t->pixels.data(), rgba, t->pixels.size());
    return t;
}

std::shared_ptr<Texture> Texture::Checker() {
    static const std::shared_ptr<Texture> checker = [] {
        constexpr int N = 64, CELL = 8;
        std::vector<uint8_t> px(N * N * 4);
        for (int y = 0; y < N; y++)
            for (int x = 0; x < N; x++) {
                bool magenta = ((x / CELL) + (y / CELL)) % 2 == 0;
                uint8_t* p = &px[(y * N + x) * 4];
                p[0] = magenta ? 255 : 0;
                p[1] = 0;
                p[2] = magenta ? 255 : 0;
                p[3] = 255;
            }
        auto t = FromPixels(N, N, px.data());
        t->filter = TextureFilter::Nearest;
        t->mipmaps = false;
        t->path = "Builtin/Checker";
        return t;
    }();
    return checker;
}

std::shared_ptr<Texture> Texture::White() {
    static const std::shared_ptr<Texture> white = [] {
        std::vector<uint8_t> px(4 * 4 * 4, 255);
        auto t = FromPixels(4, 4, px.data());
        t->mipmaps = false;
        t->path = "Builtin/White";
        return t;
    }();
    return white;
}

}  // namespace eng
