/*
 * Puts a hidden GL context, a clean world and pixel reading behind the render tests. GlTest opens
 * the context once per suite and resets the world around a test; Render then sizes the screen,
 * steps the engine and copies the pixels into a Picture. LogCapture takes over the log's sink for
 * as long as it lives. Resource roots, sink and world are global, so tests in one process share
 * them and must run one after another.
 */
#include "tests/render/RenderTestSupport.h"

#include <cmath>
#include <ostream>

#include "engine/asset/Resources.h"
#include "engine/platform/Application.h"
#include "engine/frame/Engine.h"
#include "engine/render/Screen.h"
#include "engine/render/UiDrawList.h"

namespace rendertest {

void UseFixtureRoots() {
    eng::Resources::SetRoots({ROOMLOCK_TEST_FIXTURES "/render", ROOMLOCK_ASSET_DIR, ROOMLOCK_GEN_ASSET_DIR});
    eng::Resources::ClearCache();
}

namespace {
// The user pointer is the LogCapture given to SetSink; levels other than Error and Warning are
// dropped.
void Sink(eng::LogLevel level, const std::string& text, void* user) {
    auto* c = static_cast<LogCapture*>(user);
    if (level == eng::LogLevel::Error) c->errors.push_back(text);
    if (level == eng::LogLevel::Warning) c->warnings.push_back(text);
}
}  // namespace

LogCapture::LogCapture() { eng::Log::SetSink(&Sink, this); }
// Clears the sink instead of restoring a former one, so the lives of two captures must not
// overlap.
LogCapture::~LogCapture() { eng::Log::SetSink(nullptr, nullptr); }
bool LogCapture::Contains(const std::string& text) const {
    for (auto* list : {&errors, &warnings})
        for (auto& e : *list)
            if (e.find(text) != std::string::npos) return true;
    return false;
}

std::ostream& operator<<(std::ostream& os, const Rgba& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

Rgba Picture::At(int x, int y) const {
    // Outside the picture the answer is -1 in all channels, a level no stored byte can have.
    if (x < 0 || y < 0 || x >= width || y >= height) return {-1, -1, -1, -1};
    // Rows are stored from the top while y counts from the bottom: at height 180, y = 0 reads row
    // 179.
    const uint8_t* p = &rgba[(static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

::testing::AssertionResult Near(const Rgba& a, const Rgba& e, int tol) {
    if (std::abs(a.r - e.r) <= tol && std::abs(a.g - e.g) <= tol && std::abs(a.b - e.b) <= tol && std::abs(a.a - e.a) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel " << a << " is not within " << tol << " of " << e;
}

// Clamps first, so light above 1 gives 255; 0.5 gives about 0.735 × 255, rounded to 188.
int SrgbLevel(float c) {
    c = std::clamp(c, 0.0f, 1.0f);
    float s = c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
    return static_cast<int>(std::lround(s * 255));
}

float ToLinear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

void GlTest::SetUpTestSuite() {
    UseFixtureRoots();
    ASSERT_TRUE(eng::InitOffscreenGl(320, 180)) << "no off-screen GL 3.3 context (SDL_VIDEODRIVER=offscreen)";
}

void GlTest::TearDownTestSuite() { eng::ShutdownOffscreenGl(); }

void GlTest::SetUp() {
    eng::Engine::ResetWorld();
    // A test may have put its own roots in front, so they are set again here and not just once per
    // suite.
    UseFixtureRoots();
    eng::SetUiDrawListProvider(nullptr);
}

void GlTest::TearDown() {
    eng::SetUiDrawListProvider(nullptr);
    eng::Engine::ResetWorld();
}

Picture GlTest::Render(int w, int h) {
    eng::Screen::SetSize(w, h);
    eng::Engine::Step(1.0f / 60);
    eng::Engine::Step(1.0f / 60);
    Picture p;
    p.width = w;
    p.height = h;
    EXPECT_TRUE(eng::RenderToPixels(w, h, p.rgba));
    return p;
}

}  // namespace rendertest
