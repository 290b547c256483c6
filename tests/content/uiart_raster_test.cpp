// The UI art rasteriser: distances have the right sign and size, edges are anti-aliased
// without losing or gaining area, shadows stay under their shape, and drawing at a scale
// is the same picture smaller.
#include <gtest/gtest.h>

#include <cmath>

#include "tools/uiart/Art.h"
#include "tools/uiart/Raster.h"

namespace {

using namespace uiart;

double Coverage(const Canvas& c) {
    auto px = c.Pixels();
    double sum = 0;
    for (size_t i = 3; i < px.size(); i += 4) sum += px[i] / 255.0;
    return sum;
}

TEST(UiArtRaster, DistancesOfShapes) {
    struct Case {
        const char* what;
        Shape shape;
        P at;
        float distance;
    };
    // A concave L: the notch at the top right is outside.
    Shape ell = Polygon({{0, 0}, {10, 0}, {10, 10}, {20, 10}, {20, 20}, {0, 20}});
    const Case cases[] = {
        {"circle centre", Circle({5, 5}, 4), {5, 5}, -4},
        {"circle outside", Circle({5, 5}, 4), {5, 12}, 3},
        {"box edge", Box(0, 0, 10, 6, 0), {10, 3}, 0},
        {"rounded corner", Box(0, 0, 10, 10, 4), {0, 0}, std::sqrt(32.f) - 4},
        {"L inside", ell, {5, 15}, -5},
        {"L notch", ell, {15, 5}, 5},
        {"capsule side", Capsule({0, 0}, {10, 0}, 2), {5, 5}, 3},
        {"arc on its span", Arc({0, 0}, 10, 1, 0, 90), {0, 10}, -1},
        {"arc off its span", Arc({0, 0}, 10, 1, 0, 90), {-10, 0}, std::sqrt(200.f) - 1},
        {"subtracted hole", Subtract(Circle({0, 0}, 10), Circle({0, 0}, 4)), {0, 0}, 4},
        {"mirrored", MirrorX(Circle({2, 0}, 1), 5), {8, 0}, -1},
        {"turned", Turn(Box(-1, -10, 1, 10, 0), {0, 0}, 90), {8, 0}, -1},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.shape(c.at), c.distance, 0.05f) << c.what;
}

TEST(UiArtRaster, FillsKeepTheirAreaAndScale) {
    Canvas c(64, 64);
    c.Fill(Circle({32, 32}, 20), pal::Ivory());
    EXPECT_NEAR(Coverage(c), 3.14159 * 400, 400 * 0.01);
    // Half the scale: the same circle covers a quarter of the pixels.
    Canvas half(32, 32, 0.5f);
    half.Fill(Circle({32, 32}, 20), pal::Ivory());
    EXPECT_NEAR(Coverage(half), 3.14159 * 100, 100 * 0.03);
    // An edge pixel is partly covered, never hard.
    auto px = c.Pixels();
    int partial = 0;
    for (size_t i = 3; i < px.size(); i += 4) partial += px[i] > 10 && px[i] < 245;
    EXPECT_GT(partial, 60);
}

TEST(UiArtRaster, ShadowsMasksAndColour) {
    Canvas c(64, 64);
    c.Shadow(Box(16, 16, 48, 48, 4), {0, 0}, 6, pal::Ink(1));
    auto px = c.Pixels();
    auto alpha = [&](int x, int y) { return px[(size_t(y) * 64 + size_t(x)) * 4 + 3]; };
    EXPECT_GT(alpha(32, 32), 250);  // solid under the shape
    EXPECT_LT(alpha(2, 32), 10);    // gone well away from it
    EXPECT_GT(alpha(12, 32), alpha(6, 32));
    c.Mask(Box(0, 0, 32, 64, 0));
    px = c.Pixels();
    EXPECT_EQ(alpha(40, 32), 0);
    EXPECT_GT(alpha(28, 32), 250);
    // Straight colour comes back out of the premultiplied store.
    Canvas col(4, 4);
    col.Fill(Box(0, 0, 4, 4, 0), Hex(0xCB9A4C, 0.5f));
    auto cp = col.Pixels();
    EXPECT_NEAR(cp[0], 0xCB, 1);
    EXPECT_NEAR(cp[1], 0x9A, 1);
    EXPECT_NEAR(cp[3], 128, 1);
}

// Every sprite draws something inside its canvas and leaves a clear margin where its
// outline ends (nothing cut off at the edge), except the full-bleed guide pictures.
TEST(UiArtRaster, SpritesStayInsideTheirCanvas) {
    for (const auto& s : CommonSprites()) {
        SCOPED_TRACE(s.name);
        Canvas c(s.width, s.height, s.scale);
        s.draw(c);
        auto px = c.Pixels();
        int edge = 0;
        for (int x = 0; x < s.width; x++)
            for (int y : {0, s.height - 1}) edge = std::max<int>(edge, px[(size_t(y) * size_t(s.width) + size_t(x)) * 4 + 3]);
        for (int y = 0; y < s.height; y++)
            for (int x : {0, s.width - 1}) edge = std::max<int>(edge, px[(size_t(y) * size_t(s.width) + size_t(x)) * 4 + 3]);
        EXPECT_LT(edge, 40) << "the drawing runs into the edge";
    }
}

}  // namespace
