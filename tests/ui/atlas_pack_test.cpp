// The atlas packer end to end: a description in, a picture and packed description out that
// SpriteAtlas loads.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "engine/asset/Resources.h"
#include "engine/render/Texture.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteAtlas.h"

using namespace eng;
namespace fs = std::filesystem;

TEST(AtlasPack, PackedSpritesKeepTheirPixelsAndAMissingSourceBecomesAPlaceholder) {
    fs::path tool = fs::path(ROOMLOCK_BUILD_DIR) / "tools/atlaspack/atlaspack";
    if (!fs::exists(tool)) GTEST_SKIP() << "atlaspack not built";
    // The process id in the name keeps test runs that overlap from writing into each other's
    // directory.
    fs::path out = fs::temp_directory_path() / ("roomlock_atlas_" + std::to_string(::getpid()));
    fs::create_directories(out / "Atlases");
    std::string fixtures = ROOMLOCK_TEST_FIXTURES "/ui";
    // The single quotes keep paths with spaces in one piece. The tool's output is discarded, so
    // its exit status is the only thing the test learns from the run.
    std::string cmd = "'" + tool.string() + "' --description '" + fixtures + "/Atlases/Packed.atlas' --name Packed --out '" +
                      (out / "Atlases").string() + "' --root '" + fixtures + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);

    auto atlas = SpriteAtlas::LoadFromFile((out / "Atlases/Packed.atlas.json").string());
    ASSERT_TRUE(atlas);
    auto strip = atlas->GetSprite("strip");
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->pixelSize(), Vec2(64, 32));
    EXPECT_EQ(strip->border, Vec4(8, 8, 8, 8));
    auto source = Texture::LoadFromFile(fixtures + "/Sprites/strip.png");
    ASSERT_TRUE(source && strip->texture);
    // The samples include two opposite corners of the 64x32 picture. Each is shifted by the
    // sprite's place in the atlas, then looked up as (y * width + x) * 4 + c: point (33, 2) starts
    // at byte (2 * 64 + 33) * 4 = 644 in the source.
    for (auto [x, y] : {std::pair{0, 0}, {10, 10}, {33, 2}, {63, 31}}) {
        int ax = static_cast<int>(strip->rect.x) + x, ay = static_cast<int>(strip->rect.y) + y;
        for (int c = 0; c < 4; c++)
            EXPECT_EQ(strip->texture->pixels[(ay * strip->texture->width + ax) * 4 + c], source->pixels[(y * 64 + x) * 4 + c]);
    }
    // The exit status above was 0 although this sprite has no source, so a missing picture must
    // not fail the whole pack.
    auto missing = atlas->GetSprite("missing");
    ASSERT_TRUE(missing) << "packed as a placeholder";
    EXPECT_EQ(missing->pixelSize(), Vec2(16, 16));
    fs::remove_all(out);
}
