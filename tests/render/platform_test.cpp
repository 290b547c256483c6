// The program around the engine: options, desktop input, the icon, and whole runs.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <filesystem>

#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/frame/Engine.h"
#include "engine/platform/SdlEvents.h"
#include "engine/platform/SdlIcon.h"
#include "engine/render/Texture.h"
#include "engine/time/Time.h"
#include "tests/render/RenderTestSupport.h"

using namespace eng;

namespace {

// argv from words; argv[0] is the program.
struct Args {
    explicit Args(std::vector<std::string> words) : store(std::move(words)) {
        // The program name goes in before any pointer is taken, because inserting moves the
        // strings and may reallocate the vector.
        store.insert(store.begin(), "roomlock");
        for (auto& s : store) ptrs.push_back(s.data());
    }
    int argc() { return static_cast<int>(ptrs.size()); }
    char** argv() { return ptrs.data(); }
    // Owns the characters that ptrs points into, so it must not change once the constructor is
    // done.
    std::vector<std::string> store;
    std::vector<char*> ptrs;
};

}  // namespace

TEST(AppOptions, ParsesWhatTheProgramAccepts) {
    // One command line and its expected outcome. When ok is false just errorPart is compared, and
    // the mode and numbers in that row are fillers.
    struct Case {
        std::vector<std::string> args;
        bool ok;
        AppMode mode;
        // Without options these are 1280, 720 and -1. A screenshot run gets 5 frames unless
        // --frames says otherwise, as the row with 9 shows.
        int width, height, frames;
        const char* errorPart;
    } cases[] = {
        {{}, true, AppMode::Window, 1280, 720, -1, ""},
        {{"--windowed", "800x600"}, true, AppMode::Window, 800, 600, -1, ""},
        {{"--headless", "--frames", "3"}, true, AppMode::Headless, 1280, 720, 3, ""},
        {{"--screenshot", "a.png", "--scene", "room"}, true, AppMode::Screenshot, 1280, 720, 5, ""},
        {{"--screenshot", "a.png", "--frames", "9", "--windowed", "640X360"}, true, AppMode::Screenshot, 640, 360, 9, ""},
        {{"--windowed"}, false, AppMode::Window, 0, 0, 0, "needs a value"},
        {{"--windowed", "wide"}, false, AppMode::Window, 0, 0, 0, "WIDTHxHEIGHT"},
        {{"--windowed", "10x10"}, false, AppMode::Window, 0, 0, 0, "between 64"},
        {{"--frames", "0"}, false, AppMode::Window, 0, 0, 0, "whole number"},
        {{"--frames", "3x"}, false, AppMode::Window, 0, 0, 0, "whole number"},
        {{"--headless", "--screenshot", "a.png"}, false, AppMode::Window, 0, 0, 0, "cannot take"},
        {{"--scene", ""}, false, AppMode::Window, 0, 0, 0, "scene name"},
        {{"--msaa", "0"}, false, AppMode::Window, 0, 0, 0, "samples"},
    };
    for (auto& c : cases) {
        Args a(c.args);
        // New options for each case, so that a value from the row before cannot hide a missing
        // default.
        AppOptions o;
        std::string error;
        std::string what = c.args.empty() ? "(none)" : c.args[0] + " …";
        // Stops the test on a mismatch, because the fields checked below mean nothing after a
        // wrong result. The parser's own message is printed with it.
        ASSERT_EQ(ParseAppOptions(a.argc(), a.argv(), o, error), c.ok) << what << ": " << error;
        if (!c.ok) {
            EXPECT_NE(error.find(c.errorPart), std::string::npos) << what << ": " << error;
            continue;
        }
        EXPECT_EQ(o.mode, c.mode) << what;
        EXPECT_EQ(o.width, c.width) << what;
        EXPECT_EQ(o.height, c.height) << what;
        EXPECT_EQ(o.frames, c.frames) << what;
    }
    Args extra({"--fullscreen", "--log", "--help"});
    AppOptions o;
    std::string error;
    ASSERT_TRUE(ParseAppOptions(extra.argc(), extra.argv(), o, error));
    EXPECT_TRUE(o.fullscreen);
    EXPECT_TRUE(o.help);
    // An option the parser does not know is no error: parsing succeeds and the word is handed on
    // in this list.
    EXPECT_EQ(o.unknown, std::vector<std::string>{"--log"}) << "unknown options are left to the game";
    EXPECT_EQ(o.msaa, 0) << "the renderer picks multisampling unless asked";
    Args forced({"--msaa", "4"});
    ASSERT_TRUE(ParseAppOptions(forced.argc(), forced.argv(), o, error));
    EXPECT_EQ(o.msaa, 4);
}

// Feeds made-up SDL events through the translator and reads the result from Input. The state
// behind Input, Engine and Application is static and outlives a single test, so it is put back
// around each one.
class DesktopInput : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        Engine::quitRequested = false;
        Application::focusLost = false;
        // Replaces the question to SDL about the device, since no real one is attached. Just
        // screenId counts as a touch screen.
        translator.isTouchScreen = [this](int64_t id) { return id == screenId; };
    }
    void TearDown() override { Input::Reset(); }
    // Events go straight to the translator and not through SDL's queue. What they did to Input is
    // read after the next BeginFrame(), while window requests come back at once.
    WindowRequest Send(SDL_Event e) { return translator.Handle(e, scale); }
    SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        // Motion and button events are separate members of the SDL_Event union with different
        // layouts, so the fields must be written through the member that fits the type.
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
            e.button.which = which;
        }
        return e;
    }
    // Finger positions are fractions of the window from 0 to 1, measured from the top left, unlike
    // the mouse's window points.
    SDL_Event Finger(Uint32 type, int64_t device, int64_t finger, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = device;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    SDL_Event KeyEvent(Uint32 type, SDL_Keycode k, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = k;
        e.key.repeat = repeat ? 1 : 0;
        return e;
    }
    SdlEventTranslator translator;
    // A high-DPI window: 100 × 50 points, 200 × 100 pixels.
    PixelScale scale{100, 50, 200, 100};
    // The values are arbitrary but must differ, as the translator tells the two devices apart by
    // them.
    int64_t screenId = 7, trackpadId = 8;
};

TEST_F(DesktopInput, LeftMouseIsFingerZeroInBottomLeftPixels) {
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20));
    // Closes the collection of events and makes them visible as this frame's input, so each step
    // below sends first and then begins a frame.
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(21, 59));  // (10.5 · 2, 100 − 20.5 · 2)
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    Send(Mouse(SDL_MOUSEMOTION, 30, 20));
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The pointer went from point 10 to 30, which is 20 points or 40 pixels at this scale.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(40, 0));
    Send(Mouse(SDL_MOUSEBUTTONUP, 30, 20));
    Input::BeginFrame();
    // The finger is still listed in the frame in which it is released, so that code can see the
    // Ended phase.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(DesktopInput, TouchScreenFingersAreTouchesAndTheirMouseEchoIsDropped) {
    // The device's finger ids can be any number. Input hands out small ones in order of arrival,
    // so 12345 becomes 0 and 777 becomes 1.
    Send(Finger(SDL_FINGERDOWN, screenId, 12345, 0.25f, 0.25f));
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 25, 12, SDL_TOUCH_MOUSEID));  // what SDL makes up from the touch
    Send(Finger(SDL_FINGERDOWN, screenId, 777, 0.75f, 0.5f));
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    // A quarter of 200 pixels is 50. A quarter down from the top of 100 pixels is 75 from the
    // bottom.
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(50, 75));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    // Had the echo come through, the left button would now be down and the same press would count
    // twice.
    EXPECT_FALSE(Input::GetMouseButton(0));
    Send(Finger(SDL_FINGERUP, screenId, 12345, 0.25f, 0.25f));
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // A trackpad's fingers move the mouse; they are not touches.
    Input::Reset();
    Send(Finger(SDL_FINGERDOWN, trackpadId, 1, 0.5f, 0.5f));
    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(DesktopInput, TrackpadPinchAndWheelBecomePinches) {
    SDL_Event g{};
    g.type = SDL_MULTIGESTURE;
    g.mgesture.touchId = trackpadId;
    // A positive distance means the fingers moved apart. The translator turns the gesture into two
    // touches marked as synthetic.
    g.mgesture.dDist = 0.1f;
    g.mgesture.x = 0.5f;
    g.mgesture.y = 0.5f;
    Send(g);
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_TRUE(Input::GetTouch(0).synthetic);
    // Drops the two synthetic touches, so that the count after the next gesture starts from none.
    Input::Reset();
    g.mgesture.touchId = screenId;  // a touch screen's fingers already arrive one by one
    Send(g);
    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
    SDL_Event w{};
    w.type = SDL_MOUSEWHEEL;
    w.wheel.preciseY = 1;
    // SDL reports the opposite sign when the scroll direction is flipped, so the 1 must arrive as
    // -1.
    w.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    Send(w);
    Input::BeginFrame();
    EXPECT_EQ(Input::mouseScrollDelta(), Vec2(0, -1));
}

TEST_F(DesktopInput, KeysTextFocusAndQuit) {
    EXPECT_EQ(Send(KeyEvent(SDL_KEYDOWN, SDLK_F11)), WindowRequest::ToggleFullscreen);
    EXPECT_EQ(Send(KeyEvent(SDL_KEYDOWN, SDLK_F11, true)), WindowRequest::None) << "a held F11 toggles once";
    Send(KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE));
    SDL_Event t{};
    t.type = SDL_TEXTINPUT;
    // The two characters take 2 + 3 bytes in UTF-8, so this also shows that text beyond ASCII
    // arrives whole.
    std::snprintf(t.text.text, sizeof t.text.text, "%s", "é猫");
    Send(t);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    EXPECT_TRUE(Input::GetKeyDown(Key::F11));
    EXPECT_EQ(Input::inputString(), "é猫");
    Send(KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE, true));
    Send(KeyEvent(SDL_KEYDOWN, SDLK_BACKSPACE));
    // A frame passes between the press and the repeat, so the Backspace seen below can come from
    // the repeat alone.
    Input::BeginFrame();
    Send(KeyEvent(SDL_KEYDOWN, SDLK_BACKSPACE, true));
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape)) << "Escape does not repeat";
    EXPECT_TRUE(Input::GetKeyDown(Key::Backspace)) << "a held Backspace repeats";

    // Losing focus raises the flag and lets go of what was held.
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10));
    Input::BeginFrame();
    SDL_Event f{};
    f.type = SDL_WINDOWEVENT;
    f.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    int calls = 0;
    Application::onFocusLost = [&] { calls++; };
    Send(f);
    // The callback refers to a local variable of this test, so it is taken off before that goes
    // out of scope.
    Application::onFocusLost = nullptr;
    EXPECT_EQ(calls, 1);
    Input::BeginFrame();
    EXPECT_TRUE(Application::focusLost);
    EXPECT_FALSE(Application::HasFocus());
    EXPECT_FALSE(Input::GetMouseButton(0));
    // A press cut off by lost focus ends like a normal release, though no button-up event was
    // sent.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_FALSE(Input::GetKey(Key::Backspace));
    f.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    Send(f);
    EXPECT_TRUE(Application::HasFocus());
    SDL_Event q{};
    q.type = SDL_QUIT;
    Send(q);
    EXPECT_TRUE(Engine::quitRequested);
    // The flag is static, and the application tests further down do not pass through this
    // fixture's SetUp(), so it is cleared here.
    Engine::quitRequested = false;
}

TEST(WindowIcon, IsALockOnATileWithClearCorners) {
    auto px = MakeIconPixels(64);
    ASSERT_EQ(px.size(), 64u * 64u * 4u);
    // Four bytes per pixel and 64 pixels per row: (32, 2) starts at byte (2 · 64 + 32) · 4 = 640,
    // and its alpha is the fourth byte.
    auto at = [&](int x, int y) { return &px[(y * 64 + x) * 4]; };
    EXPECT_EQ(at(0, 0)[3], 0) << "rounded corner is clear";
    EXPECT_EQ(at(32, 2)[3], 255) << "tile";
    const uint8_t* brass = at(20, 44);  // the lock's body, left of the keyhole
    EXPECT_GT(brass[0], 180);
    // Red well above blue makes the colour warm. The sum is computed as int, so adding 80 cannot
    // wrap round at 255.
    EXPECT_GT(brass[0], brass[2] + 80);
    const uint8_t* hole = at(32, 40);
    EXPECT_LT(hole[0], 60) << "keyhole";
}

TEST(RunApplication, HeadlessRunsItsFramesAndCallsOnStartOnce) {
    Args a({"--headless", "--frames", "4"});
    int starts = 0;
    uint64_t frames = 0;
    // The configuration holds pointers into a, which therefore has to live until the run is over.
    AppConfig c{a.argc(), a.argv(), [&] { starts++; }};
    // Runs after the update of each frame and keeps the latest count, so the last value tells how
    // many frames there were.
    Engine::AddHook(FramePhase::AfterUpdate, "count-frames", [&] { frames = Time::frameCount(); });
    EXPECT_EQ(RunApplication(c), 0);
    // The hook writes to a local variable and would otherwise stay registered for later runs.
    Engine::RemoveHook("count-frames");
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(frames, 4u);
    EXPECT_TRUE(Application::IsHeadless());
    Args bad({"--frames", "none"});
    // Options that cannot be parsed give exit code 2, while a run that fails gives 1.
    EXPECT_EQ(RunApplication({bad.argc(), bad.argv(), nullptr}), 2);
}

TEST(RunApplication, ScreenshotOfAFixtureSceneIsWrittenAsPng) {
    // Points the asset lookup at the test fixtures, where the scene "basic" is found.
    rendertest::UseFixtureRoots();
    std::string file = ::testing::TempDir() + "roomlock_app_shot.png";
    // A picture left by an earlier run must not be taken for the result of this one.
    std::remove(file.c_str());
    Args a({"--screenshot", file, "--scene", "basic", "--windowed", "320x180", "--frames", "2"});
    EXPECT_EQ(RunApplication({a.argc(), a.argv(), nullptr}), 0);
    auto t = Texture::LoadFromFile(file);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width, 320);
    EXPECT_EQ(t->height, 180);
    // The third byte is the blue of the first pixel, a corner that no object of the scene covers.
    EXPECT_EQ(t->pixels[2], 255) << "the fixture's blue background";
    std::remove(file.c_str());

    // A scene that does not exist is a failure, and no picture is left behind.
    Args missing({"--screenshot", file, "--scene", "no_such_scene", "--windowed", "320x180"});
    rendertest::LogCapture log;
    EXPECT_EQ(RunApplication({missing.argc(), missing.argv(), nullptr}), 1);
    // The first picture was removed above, so a file here could come just from the failed run.
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(log.Contains("no_such_scene"));
}

TEST(RunApplication, RefusesWithoutTheGlVersionItNeeds) {
    // Asking for a version no driver has takes the same path as a machine without GL 3.3.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // Overwrites whatever is set, whereas the video driver above is kept if the environment
    // already names one.
    setenv("ROOMLOCK_GL_VERSION", "9.9", 1);
    rendertest::LogCapture log;
    Args a({"--screenshot", ::testing::TempDir() + "never.png", "--windowed", "320x180"});
    int code = RunApplication({a.argc(), a.argv(), nullptr});
    // Undone right after the run and before any check can leave the test, or later tests would ask
    // for the same impossible version.
    unsetenv("ROOMLOCK_GL_VERSION");
    EXPECT_EQ(code, 1);
    ASSERT_FALSE(log.errors.empty());
    EXPECT_TRUE(log.Contains("needs OpenGL 9.9 core profile"));
    EXPECT_TRUE(log.Contains("offers OpenGL"));
}
