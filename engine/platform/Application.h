#pragma once
// Application: the program around the engine — options, the window (or none), the frame loop.
//
//   int main(int argc, char** argv) {
//       return eng::RunApplication({.argc = argc, .argv = argv, .onStart = [] { /* load the first scene */ }});
//   }
//
// Options:
//   --windowed WxH      window size in points (default 1280x720)
//   --fullscreen        start fullscreen (F11 toggles at any time)
//   --headless          no window and no GL: the frame loop only
//   --frames N          run N frames, then exit (headless; with --screenshot the frames drawn first)
//   --screenshot FILE   draw --frames frames (default 5) off-screen, write FILE as PNG, exit
//   --scene NAME        load Scenes/NAME.scene after onStart, instead of what onStart loaded
// Unknown options are left to the game. A bad value for a known one is an error (exit code 2).
// Exit codes: 0 done, 1 the platform could not start (no OpenGL 3.3, no display, PNG not
// written, scene missing for a screenshot), 2 bad command line.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace eng {

struct AppConfig {
    int argc = 0;
    char** argv = nullptr;
    std::function<void()> onStart;  // once, after the platform is up (the game loads its first scene)
    std::string title = "Roomlock";
};

enum class AppMode { Window, Headless, Screenshot };

struct AppOptions {
    AppMode mode = AppMode::Window;
    int width = 1280;  // points
    int height = 720;
    bool fullscreen = false;
    std::string screenshotFile;
    std::string scene;
    int frames = -1;  // -1: until quit (5 for a screenshot)
    int msaa = 0;     // samples; 0: the renderer's choice for the driver
    bool help = false;
    std::vector<std::string> unknown;  // left for the game
};

// False, with the reason in `error`, when a known option is malformed.
bool ParseAppOptions(int argc, char** argv, AppOptions& out, std::string& error);
// The options above, one row each, for a program's --help and its check of the command line.
struct OptionRow {
    const char* name;
    const char* value;  // what follows it; null for a switch
    const char* help;
};
const std::vector<OptionRow>& AppOptionRows();
std::string AppUsage();  // "usage: …" and the rows

int RunApplication(const AppConfig& config);

// Writes the last drawn frame as a PNG; false (and logged) when there is none or it cannot be written.
bool SaveScreenshot(const std::string& file);
// For tools: a hidden GL context of w × h pixels with the renderer ready (off-screen driver
// unless SDL_VIDEODRIVER says otherwise). False, with the reason logged, when it cannot be made.
bool InitOffscreenGl(int w, int h);
void ShutdownOffscreenGl();
// Draws the cameras and UI into a w × h picture and reads it back (RGBA8, rows from the top,
// alpha as the cameras cleared it). Does not step the engine. False without a GL context.
bool RenderToPixels(int w, int h, std::vector<uint8_t>& rgba);

class Application {
public:
    // Set when the window loses focus; the game reads it (to open its pause panel) and clears it.
    static inline bool focusLost = false;
    // Called (between frames, on the main thread) when the window loses focus, if set.
    static inline std::function<void()> onFocusLost;
    static bool HasFocus();
    static bool IsHeadless();
    static void SetFullscreen(bool on);
    static bool IsFullscreen();
    // The seconds of one frame in a counted run (--frames, --screenshot); 0 (the default) uses
    // the target frame rate. A replay sets its own step so its waits and the game agree.
    static inline float fixedStep = 0;
    // The mouse pointer as a hand (over something that answers a click) or the arrow. Kept as
    // asked without a window too, so that it can be checked headless.
    static void SetHandCursor(bool hand);
    static bool HandCursor();
};

}  // namespace eng
