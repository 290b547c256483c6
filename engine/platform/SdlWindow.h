#pragma once
// The SDL2 window with its GL context. Only the platform's sources use it.
#include <string>

#include "engine/platform/SdlEvents.h"

struct SDL_Window;

namespace eng {

struct WindowOptions {
    std::string title = "Roomlock";
    int width = 1280, height = 720;  // points
    bool fullscreen = false;
    bool hidden = false;
    bool gles = false;  // GLES 3.0 instead of GL 3.3 core
    int glMajor = 3, glMinor = 3;
};

class SdlWindow {
public:
    ~SdlWindow();
    // Opens the window and makes its context current; false with a message for the player.
    bool Open(const WindowOptions& options, std::string& error);
    void Close();
    bool IsOpen() const { return window_ != nullptr; }
    // The system's hand or arrow pointer over this window.
    void SetHandCursor(bool hand);

    void PumpEvents();  // into Input; SDL_QUIT sets Engine::quitRequested
    void Swap();
    PixelScale Scale() const;
    void SetFullscreen(bool on);
    bool IsFullscreen() const;
    bool vsync() const { return vsync_; }
    float Dpi() const;        // of the window's display; 96 when unknown
    int RefreshRate() const;  // Hz of the window's display; 0 when unknown

    static void* GetProc(const char* name);

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool vsync_ = false;
    bool ownsVideo_ = false;
    SdlEventTranslator events_;
};

}  // namespace eng
