/*
 * Opens the game's window through SDL2 with an OpenGL or OpenGL ES context, then serves its
 * events, sizes, display facts and buffer swaps. Open builds in a fixed order (video subsystem,
 * attributes, window, context), and Close takes down in reverse whatever part of that exists, so a
 * failed Open leaves nothing behind. Methods that use the window test window_ first, so a closed
 * one gives defaults or does nothing. PumpEvents hands queued events to the translator with the
 * current Scale and carries out the fullscreen toggles it asks for.
 */
#include "engine/platform/SdlWindow.h"

#include <SDL.h>

#include "engine/base/Log.h"
#include "engine/platform/SdlIcon.h"

namespace eng {

namespace {

// What a context the driver does make reports, for the message when ours is refused.
std::string DescribeDefaultContext(SDL_Window* window) {
    // Drops the version and profile just refused, so the driver is free to pick its own.
    SDL_GL_ResetAttributes();
    SDL_GLContext ctx = SDL_GL_CreateContext(window);
    if (!ctx) return std::string("no OpenGL context at all (") + SDL_GetError() + ")";
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    std::string text = "an unknown version";
    if (getString) {
        const unsigned char* v = getString(0x1F02);  // GL_VERSION
        const unsigned char* r = getString(0x1F01);  // GL_RENDERER
        text = std::string("OpenGL ") + (v ? reinterpret_cast<const char*>(v) : "?") + " on " +
               (r ? reinterpret_cast<const char*>(r) : "?");
    }
    // The strings from glGetString belong to the context, so they are copied into text before it
    // goes.
    SDL_GL_DeleteContext(ctx);
    return text;
}

void SetIcon(SDL_Window* window) {
    constexpr int N = 64;
    std::vector<uint8_t> px = MakeIconPixels(N);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), N, N, 32, N * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return;
    SDL_SetWindowIcon(window, s);
    // The surface only borrows px, whose rows are 64 * 4 = 256 bytes; freeing it leaves the pixels
    // to the vector, which must outlive it.
    SDL_FreeSurface(s);
}

}  // namespace

SdlWindow::~SdlWindow() { Close(); }

bool SdlWindow::Open(const WindowOptions& o, std::string& error) {
    Close();
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = std::string("cannot open a window: ") + SDL_GetError() +
                    " (without a display, use --headless, or SDL_VIDEODRIVER=offscreen)";
            return false;
        }
        // Set only when this window started the subsystem, so Close never shuts down video that
        // someone else had running.
        ownsVideo_ = true;
    }
    // SDL keeps attributes between windows, and they must be set before the window is created
    // because they choose its pixel format.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, o.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, o.glMajor);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, o.glMinor);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The renderer draws into its own targets (depth, MSAA); the window only receives a copy.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(o.width, 1),
                               std::max(o.height, 1), flags);
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        Close();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        std::string asked = (o.gles ? "OpenGL ES " : "OpenGL ") + std::to_string(o.glMajor) + "." +
                            std::to_string(o.glMinor) + (o.gles ? "" : " core profile");
        // Copied now because DescribeDefaultContext makes SDL calls that can overwrite the error
        // text.
        std::string why = SDL_GetError();
        error = "Roomlock needs " + asked + "; the driver refused it (" + why + ") and offers " +
                DescribeDefaultContext(window_) + ". Update the graphics driver, or try LIBGL_ALWAYS_SOFTWARE=1.";
        Close();
        return false;
    }
    // The swap interval below applies to the current context, so this has to come first.
    SDL_GL_MakeCurrent(window_, context_);
    // Adaptive vsync first, then plain; neither is fatal (virtual displays refuse both).
    vsync_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    if (!vsync_) Log::Info("no vsync here (%s); frames are paced by the clock", SDL_GetError());
    // Small enough for any size asked for on the command line, large enough to stay usable.
    SDL_SetWindowMinimumSize(window_, std::min(o.width, 320), std::min(o.height, 180));
    SetIcon(window_);
    return true;
}

// The context goes before its window, and the window before the video subsystem. Clearing each
// member makes a repeated call harmless, which Open and the destructor rely on.
void SdlWindow::Close() {
    if (context_) SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ownsVideo_ = false;
}

// Gives the window size in points and the drawable size in pixels, for example 1280x720 and
// 2560x1440 on a display scaled by two. Each is kept at 1 or more, so a ratio of them stays
// finite.
PixelScale SdlWindow::Scale() const {
    PixelScale s;
    if (!window_) return s;
    SDL_GetWindowSize(window_, &s.windowW, &s.windowH);
    SDL_GL_GetDrawableSize(window_, &s.drawableW, &s.drawableH);
    s.windowW = std::max(s.windowW, 1);
    s.windowH = std::max(s.windowH, 1);
    s.drawableW = std::max(s.drawableW, 1);
    s.drawableH = std::max(s.drawableH, 1);
    return s;
}

void SdlWindow::PumpEvents() {
    SDL_Event e;
    PixelScale scale = Scale();
    while (SDL_PollEvent(&e)) {
        if (events_.Handle(e, scale) == WindowRequest::ToggleFullscreen) SetFullscreen(!IsFullscreen());
        // A window event can mean a resize or a move to another display, so later events in this
        // same loop get fresh sizes.
        if (e.type == SDL_WINDOWEVENT) scale = Scale();
    }
}

void SdlWindow::Swap() {
    if (window_) SDL_GL_SwapWindow(window_);
}

void SdlWindow::SetFullscreen(bool on) {
    if (!window_) return;
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        Log::Warning("cannot switch fullscreen %s: %s", on ? "on" : "off", SDL_GetError());
}

bool SdlWindow::IsFullscreen() const {
    // The desktop flag shares a bit with the plain fullscreen flag, hence the test against zero
    // and not for equality.
    return window_ && (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

float SdlWindow::Dpi() const {
    float ddpi = 0;
    // Asks for the diagonal density only; a failed display lookup gives a negative index, which
    // makes this query fail too and ends in the fallback.
    if (!window_ || SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &ddpi, nullptr, nullptr) != 0 || ddpi <= 0)
        return 96;
    return ddpi;
}

int SdlWindow::RefreshRate() const {
    SDL_DisplayMode mode;
    if (!window_ || SDL_GetWindowDisplayMode(window_, &mode) != 0) return 0;
    return mode.refresh_rate;
}

void* SdlWindow::GetProc(const char* name) { return SDL_GL_GetProcAddress(name); }

}  // namespace eng

namespace eng {

void SdlWindow::SetHandCursor(bool hand) {
    if (!window_) return;
    static SDL_Cursor* handCursor = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
    static SDL_Cursor* arrowCursor = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    if (SDL_Cursor* c = hand ? handCursor : arrowCursor) SDL_SetCursor(c);
}

}  // namespace eng
