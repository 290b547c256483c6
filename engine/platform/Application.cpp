/*
 * Runs the program from its command line to its exit code: in a window, off-screen to take a
 * picture, or as a bare frame loop without graphics. RunApplication parses the options and then
 * either hands over to RunHeadless or opens the window, starts the renderer, loads the scene and
 * repeats WindowFrame until a quit or the frame limit. Both paths advance the game through
 * Engine::Step. Tools can instead call InitOffscreenGl, then RenderToPixels or SaveScreenshot,
 * then ShutdownOffscreenGl. They share the single window held in AppState with the program, so
 * only one GL context exists at a time.
 */
#include "engine/platform/Application.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <stb_image_write.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/base/Log.h"
#include "engine/frame/Engine.h"
#include "engine/platform/SdlWindow.h"
#include "engine/platform/WebPackages.h"
#include "engine/platform/WebPage.h"
#include "engine/render/Model.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/Screen.h"
#include "engine/serialize/SceneManager.h"
#include "engine/time/Time.h"

namespace eng {

namespace {

using Clock = std::chrono::steady_clock;

struct AppState {
    SdlWindow window;
    bool headless = false;
};
// Built on first use and shared by the run, the off-screen tools and the cursor and fullscreen
// calls.
AppState& A() {
    static AppState a;
    return a;
}

// Takes a whole decimal number within lo..hi and writes out only on success. "12abc" is refused
// because parsing stops at the a; a number too big for long is clamped by strtol and then fails
// the range test unless hi is that large.
bool ParseInt(const std::string& s, long lo, long hi, int& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    if (*end != '\0' || v < lo || v > hi) return false;
    out = static_cast<int>(v);
    return true;
}

// Splits at the first x, so "1280x720" gives 1280 and 720, while "1280x720x2" leaves "720x2" for
// the height and is refused. The width may already be written when the height fails.
bool ParseSize(const std::string& s, int& w, int& h) {
    size_t x = s.find_first_of("xX");
    return x != std::string::npos && ParseInt(s.substr(0, x), 64, 16384, w) && ParseInt(s.substr(x + 1), 64, 16384, h);
}

// The requested GL version; ROOMLOCK_GL_VERSION ("4.6") overrides it to try the refusal path.
// The browser offers WebGL 2, which is GLES 3.0.
void RequestedGl(int& major, int& minor, bool& gles) {
#ifdef __EMSCRIPTEN__
    major = 3;
    minor = 0;
    gles = true;
#else
    gles = false;
    major = 3;
    minor = 3;
    if (const char* v = std::getenv("ROOMLOCK_GL_VERSION")) {
        int a = 0, b = 0;
        // Both numbers must be present: "4.6" is taken, while "4" alone leaves the default 3.3 in
        // place.
        if (std::sscanf(v, "%d.%d", &a, &b) == 2 && a > 0 && b >= 0) {
            major = a;
            minor = b;
        }
    }
#endif
}

// Uses the drawable size in pixels, which on high-density displays differs from the window's own
// units.
void UpdateScreen() {
    PixelScale s = A().window.Scale();
    Screen::SetSize(s.drawableW, s.drawableH);
}

// Waits out the rest of the frame, counted from its start so that the work done is part of the
// budget: at 60 fps a frame that took 10 ms waits about 6.7 ms more. A target of zero or less
// means no limit.
void Pace(Clock::time_point frameStart, bool byClock) {
    int fps = Time::targetFrameRate();
    if (!byClock || fps <= 0) return;
    auto due = frameStart + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
    auto now = Clock::now();
    if (now >= due) return;
    // A sleep can overrun, so it ends 1 ms early and the loop below yields through the remainder.
    // Waits of 2 ms or less skip the sleep.
    if (due - now > std::chrono::milliseconds(2)) std::this_thread::sleep_for(due - now - std::chrono::milliseconds(1));
    while (Clock::now() < due) std::this_thread::yield();
}

// onStart, then --scene. False when the scene was asked for and cannot be loaded.
bool Start(const AppConfig& config, const AppOptions& o) {
    if (config.onStart) config.onStart();
    if (o.scene.empty()) return true;
    if (SceneManager::LoadScene(o.scene)) return true;
    Log::Error("cannot load scene '%s' (Scenes/%s.scene)", o.scene.c_str(), o.scene.c_str());
    std::fprintf(stderr, "Roomlock: cannot load scene '%s'\n", o.scene.c_str());
    return false;
}

// The step comes from Application::fixedStep if set, else from the target frame rate (30 gives
// 1/30 s), else it is 1/60 s.
float FixedStep() {
    if (Application::fixedStep > 0) return Application::fixedStep;
    return 1.0f / static_cast<float>(Time::targetFrameRate() > 0 ? Time::targetFrameRate() : 60);
}

// The state of the window's frame loop between two frames.
struct WindowLoop {
    bool screenshot = false;
    bool fixed = false;  // same steps every time (pictures, counted runs)
    // Negative means no limit.
    int frames = -1;
    int frame = 0;
    // The loop state is created after the scene has loaded, so loading time does not count towards
    // the first step.
    Clock::time_point last = Clock::now();
};

// One frame with a window: events, the engine's step, drawing and presenting. The desktop loop
// and the browser's animation frames both run it.
void WindowFrame(WindowLoop& l) {
    auto start = Clock::now();
    A().window.PumpEvents();
    UpdateScreen();
    // A stall is cut to 0.1 s: after a two-second hang the game moves on by a tenth of a second
    // instead of leaping ahead.
    float dt = l.fixed ? FixedStep() : std::min(std::chrono::duration<float>(start - l.last).count(), 0.1f);
    l.last = start;
    Engine::Step(dt);
    // The time reported covers events and the engine's step, not drawing or the wait in the swap.
    WebPage::AfterFrame(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    Renderer::RenderFrame(Screen::width(), Screen::height());
    // Read again because the step may have resized the window, for example by switching to
    // fullscreen.
    PixelScale s = A().window.Scale();
    Renderer::Present(s.drawableW, s.drawableH);
    A().window.Swap();
    l.frame++;
}

int RunHeadless(const AppConfig& config, const AppOptions& o) {
    // Set before Start, so that onStart can already ask IsHeadless.
    A().headless = true;
    Texture::decodeLater = true;  // nothing is drawn: images are not decoded
    Screen::SetSize(o.width, o.height);
    // A missing scene fails a counted run; an open-ended one carries on without it.
    if (!Start(config, o) && o.frames > 0) return 1;
    bool fixed = o.frames > 0;  // a counted run is a test: same steps every time
    auto last = Clock::now();
    for (int frame = 0; !Engine::quitRequested && (o.frames < 0 || frame < o.frames); frame++) {
        auto start = Clock::now();
        float dt = fixed ? FixedStep() : std::min(std::chrono::duration<float>(start - last).count(), 0.1f);
        last = start;
        Engine::Step(dt);
        // There is no swap to hold the loop back, so an open-ended run is paced by the clock; a
        // counted run goes as fast as it can.
        if (!fixed) Pace(start, true);
    }
    Engine::ResetWorld();
    return 0;
}

}  // namespace

// ---------------------------------------------------------------- options
std::string AppUsage() {
    return "usage: roomlock [options]\n"
           "  --windowed WxH      window size (default 1280x720)\n"
           "  --fullscreen        start fullscreen (F11 toggles)\n"
           "  --headless          no window and no graphics: the frame loop only\n"
           "  --frames N          run N frames, then exit\n"
           "  --screenshot FILE   draw off-screen (5 frames unless --frames), write FILE as PNG, exit\n"
           "  --scene NAME        load Scenes/NAME.scene at start\n"
           "  --msaa N            multisampling: 1 (off), 2, 4 or 8; default 4 on graphics hardware, off on software GL\n"
           "  --help              this text\n";
}

bool ParseAppOptions(int argc, char** argv, AppOptions& o, std::string& error) {
    // Starts from the defaults, so nothing carries over from an earlier parse. On failure error
    // holds the message and o may be partly filled.
    o = AppOptions{};
    bool headless = false;
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i] ? argv[i] : "";
        // Takes the next argument as the option's value and moves i past it. It is taken as it
        // stands, even when it begins with dashes.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc || !argv[i + 1]) {
                error = a + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--windowed") {
            if (!value(v)) return false;
            if (!ParseSize(v, o.width, o.height)) {
                error = "--windowed wants WIDTHxHEIGHT between 64 and 16384, like 1280x720 (got '" + v + "')";
                return false;
            }
            o.fullscreen = false;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--headless") {
            headless = true;
        } else if (a == "--screenshot") {
            if (!value(v)) return false;
            if (v.empty()) {
                error = "--screenshot needs a file name";
                return false;
            }
            o.screenshotFile = v;
        } else if (a == "--scene") {
            if (!value(v)) return false;
            if (v.empty()) {
                error = "--scene needs a scene name";
                return false;
            }
            o.scene = v;
        } else if (a == "--frames") {
            if (!value(v)) return false;
            if (!ParseInt(v, 1, 100000000, o.frames)) {
                error = "--frames wants a whole number from 1 (got '" + v + "')";
                return false;
            }
        } else if (a == "--msaa") {
            if (!value(v)) return false;
            if (!ParseInt(v, 1, 16, o.msaa)) {
                error = "--msaa wants a number of samples from 1 (off) to 16 (got '" + v + "')";
                return false;
            }
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else {
            // Unknown options do not fail the parse; they are collected for the caller.
            o.unknown.push_back(a);
        }
    }
    // Checked after the loop so that the order of the two options does not matter.
    if (headless && !o.screenshotFile.empty()) {
        error = "--headless draws nothing, so it cannot take a --screenshot";
        return false;
    }
    if (headless) o.mode = AppMode::Headless;
    if (!o.screenshotFile.empty()) {
        o.mode = AppMode::Screenshot;
        o.fullscreen = false;
        // An explicit --frames wins: with --frames 20 the picture shows the twentieth frame.
        if (o.frames < 0) o.frames = 5;
    }
    return true;
}

// ---------------------------------------------------------------- the run
int RunApplication(const AppConfig& config) {
    // The exit code is 2 for a bad command line, 1 when the window, the renderer, a required scene
    // or the picture fails, and 0 otherwise.
    AppOptions o;
    std::string error;
    if (!ParseAppOptions(config.argc, config.argv, o, error)) {
        std::fprintf(stderr, "Roomlock: %s\n\n%s", error.c_str(), AppUsage().c_str());
        return 2;
    }
    if (o.help) {
        std::printf("%s", AppUsage().c_str());
        return 0;
    }
    // Must come before Start, since a scene may name built-in models; headless runs need them too.
    Model::RegisterBuiltins();
    // The browser's levels come in packages of their own (no-ops elsewhere).
    SceneManager::SetSceneSource({.ready = WebPackages::SceneReady, .hasPackage = WebPackages::HasPackage});
    // The flag is global and may still be set from an earlier run in the same process, which would
    // end this one before its first frame.
    Engine::quitRequested = false;
    if (o.mode == AppMode::Headless) return RunHeadless(config, o);

    if (Renderer::IsReady()) ShutdownOffscreenGl();  // a tool's context goes before the window's comes
    bool screenshot = o.mode == AppMode::Screenshot;
    // Pictures need no display: the off-screen driver is the same GL path without a window.
    if (screenshot) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowOptions wo;
    wo.title = config.title;
    wo.width = o.width;
    wo.height = o.height;
    wo.fullscreen = o.fullscreen;
    wo.hidden = screenshot;
    RequestedGl(wo.glMajor, wo.glMinor, wo.gles);
    SdlWindow& window = A().window;
    if (!window.Open(wo, error)) {
        std::fprintf(stderr, "Roomlock: %s\n", error.c_str());
        Log::Error("%s", error.c_str());
        return 1;
    }
    RendererOptions ro;
    ro.msaaSamples = o.msaa;
    // Needs the open window, whose GL context supplies the functions that GetProc looks up.
    if (!Renderer::Init(&SdlWindow::GetProc, wo.gles, ro)) {
        std::fprintf(stderr, "Roomlock: the graphics driver cannot run the renderer (see the log above)\n");
        window.Close();
        return 1;
    }
    Texture::decodeInParallel = true;  // images decode on workers while the scene loads
    // The size and the DPI are set before Start, so onStart and the scene see the real screen.
    UpdateScreen();
    Screen::SetDpi(window.Dpi());
    int code = 0;
    // Only a picture fails for want of its scene; a window stays open without it.
    if (!Start(config, o) && screenshot) code = 1;

    WindowLoop loop;
    loop.screenshot = screenshot;
    loop.fixed = screenshot || o.frames > 0;
    loop.frames = o.frames;
#ifdef __EMSCRIPTEN__
    // The browser calls the frame at its own pace (its animation frames) and never comes back.
    if (code == 0) {
        // Static because the call below does not return here: it unwinds the stack, and the local
        // loop with it, while the frames go on using this copy. The lambda captures nothing, as
        // the callback must be a plain function.
        static WindowLoop web = loop;
        emscripten_set_main_loop([] { WindowFrame(web); }, 0, 1);
    }
#endif
    // With vsync the swap paces the frames; the clock only steps in when it cannot.
    int hz = window.RefreshRate();
    while (code == 0 && !Engine::quitRequested && (o.frames < 0 || loop.frame < o.frames)) {
        auto start = Clock::now();
        WindowFrame(loop);
        // On a 60 Hz display with a target of 60 the swap alone sets the pace; at 144 Hz it would
        // run too fast, so the clock takes over. The clock also serves when vsync is off or the
        // rate is unknown.
        bool byClock = !window.vsync() || hz <= 0 || hz > Time::targetFrameRate() + 1;
        if (!screenshot) Pace(start, byClock);
    }
    // The picture is read back from the renderer, so this has to happen before the shutdown below.
    if (code == 0 && screenshot) {
        if (SaveScreenshot(o.screenshotFile)) {
            std::printf("wrote %s (%dx%d)\n", o.screenshotFile.c_str(), Screen::width(), Screen::height());
        } else {
            std::fprintf(stderr, "Roomlock: could not write the screenshot '%s'\n", o.screenshotFile.c_str());
            code = 1;
        }
    }
    // Taken down in reverse order: the world first, then the renderer while its GL context still
    // exists, then the window that owns it.
    Engine::ResetWorld();
    Renderer::Shutdown();
    window.Close();
    Texture::decodeInParallel = false;
    return code;
}

// ---------------------------------------------------------------- pictures
bool SaveScreenshot(const std::string& file) {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!Renderer::ReadFrame(rgba, w, h)) {
        Log::Error("no frame to save as '%s' (nothing drawn yet, or no GL)", file.c_str());
        return false;
    }
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;  // the screen is opaque
    if (!stbi_write_png(file.c_str(), w, h, 4, rgba.data(), w * 4)) {
        Log::Error("cannot write '%s'", file.c_str());
        return false;
    }
    return true;
}

bool InitOffscreenGl(int w, int h) {
    // Repeated calls are harmless, but the size of a later call is ignored; RenderToPixels sets
    // its own.
    if (Renderer::IsReady()) return true;
    // The final 0 keeps a video driver already chosen in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowOptions wo;
    wo.width = std::max(w, 1);
    wo.height = std::max(h, 1);
    wo.hidden = true;
    RequestedGl(wo.glMajor, wo.glMinor, wo.gles);
    std::string error;
    if (!A().window.Open(wo, error)) {
        Log::Error("%s", error.c_str());
        return false;
    }
    if (!Renderer::Init(&SdlWindow::GetProc, wo.gles)) {
        // Closed again so that a later call can start afresh.
        A().window.Close();
        return false;
    }
    Model::RegisterBuiltins();
    return true;
}

void ShutdownOffscreenGl() {
    Renderer::Shutdown();
    A().window.Close();
}

bool RenderToPixels(int w, int h, std::vector<uint8_t>& rgba) {
    if (!Renderer::IsReady()) {
        Log::Error("RenderToPixels needs a GL context (call InitOffscreenGl first)");
        return false;
    }
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384) {
        Log::Error("RenderToPixels: bad size %dx%d", w, h);
        return false;
    }
    // The old size is put back before returning, even when the read fails, so the picture does not
    // change the screen the game sees.
    int sw = Screen::width(), sh = Screen::height();
    Screen::SetSize(w, h);  // cameras take their aspect from the screen
    Renderer::RenderFrame(w, h);
    int rw = 0, rh = 0;
    bool ok = Renderer::ReadFrame(rgba, rw, rh);
    Screen::SetSize(sw, sh);
    // A frame of another size than the one asked for counts as a failure, so on success rgba
    // matches w and h.
    return ok && rw == w && rh == h;
}

// ---------------------------------------------------------------- Application
bool Application::IsHeadless() { return A().headless; }
namespace {
bool handCursor = false;
}  // namespace
void Application::SetHandCursor(bool hand) {
    // Callers may set the cursor every frame; only a change reaches the window.
    if (hand == handCursor) return;
    // Remembered even without an open window, so HandCursor also answers in headless runs.
    handCursor = hand;
    if (A().window.IsOpen()) A().window.SetHandCursor(hand);
}
bool Application::HandCursor() { return handCursor; }
void Application::SetFullscreen(bool on) { A().window.SetFullscreen(on); }
bool Application::IsFullscreen() { return A().window.IsFullscreen(); }

}  // namespace eng
