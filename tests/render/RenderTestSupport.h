#pragma once
// Shared pieces of the render tests: fixture resource roots, log capture, an off-screen GL
// context per test program and pixel reading.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/math/Math.h"

namespace rendertest {

// Resource roots: tests/fixtures/render first, then the normal ones; cache cleared.
void UseFixtureRoots();

// Collects what is logged while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    std::vector<std::string> errors, warnings;
    bool Contains(const std::string& text) const;  // in any error or warning
};

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
};
std::ostream& operator<<(std::ostream& os, const Rgba& c);

// A picture read back from the renderer; x, y are pixels from the bottom left like the screen.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // rows from the top
    Rgba At(int x, int y) const;
    Rgba AtFraction(float fx, float fy) const { return At(int(fx * float(width)), int(fy * float(height))); }
};

// Every channel within `tolerance` levels.
::testing::AssertionResult Near(const Rgba& actual, const Rgba& expected, int tolerance = 3);

// The expected 8-bit level of a linear value after the renderer's sRGB encoding.
int SrgbLevel(float linear);
float ToLinear(float srgb);

// Tests that draw: one hidden GL 3.3 context for the whole program, a fresh world per test.
class GlTest : public ::testing::Test {
public:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

protected:
    void SetUp() override;
    void TearDown() override;
    // Steps two frames (Awake/Start run), then renders w × h and reads it back.
    Picture Render(int w = 320, int h = 180);
};

}  // namespace rendertest
