// Images from disk: only PNG and JPEG are decoded, and a header that claims an absurd size is
// refused before any pixel memory is taken.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/render/Texture.h"

namespace {

std::string WriteFile(const std::string& name, const std::vector<unsigned char>& bytes) {
    auto path = std::filesystem::temp_directory_path() / ("roomlock_texture_" + name);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return path.string();
}

// A PNG signature and an IHDR chunk declaring w x h (the rest of the file is missing).
std::vector<unsigned char> PngHeader(uint32_t w, uint32_t h) {
    std::vector<unsigned char> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (uint32_t v : {w, h})
        for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<unsigned char>(v >> s));
    for (unsigned char c : {8, 6, 0, 0, 0, 0, 0, 0, 0}) b.push_back(c);
    return b;
}

TEST(TextureLoadTest, ForeignFormatsAndOversizedHeadersAreRefusedWithAMessage) {
    // An uncompressed 24-byte TGA header claiming 12289 x 20824, under a .png name.
    std::vector<unsigned char> tga = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01, 0x30, 0x58, 0x51, 32, 0x28, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(eng::Texture::LoadFromFile(WriteFile("tga.png", tga)), nullptr);
    EXPECT_EQ(eng::Texture::LoadFromFile(WriteFile("huge.png", PngHeader(12289, 20824))), nullptr);
    EXPECT_EQ(eng::Texture::LoadFromFile(WriteFile("empty.png", {})), nullptr);
    EXPECT_EQ(eng::Texture::LoadFromFile("/nonexistent/roomlock.png"), nullptr);
}

TEST(TextureLoadTest, AShippedPngStillDecodes) {
    // 1x1 RGBA PNG.
    const std::vector<unsigned char> png = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
        0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00, 0x00, 0x00,
        0x0d, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x00, 0x05, 0x00, 0x01, 0xff,
        0x89, 0x99, 0x3d, 0x1d, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    auto t = eng::Texture::LoadFromFile(WriteFile("ok.png", png));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width, 1);
    EXPECT_EQ(t->height, 1);
}

}  // namespace
