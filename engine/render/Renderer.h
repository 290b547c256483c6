#pragma once
// Renderer: draws every enabled camera (by depth) and then the UI draw list into the frame,
// on the GL context the platform made current. Forward, per-pixel lighting in linear space,
// sRGB output, MSAA (4× on graphics hardware), one optional shadow map. Without Init (headless) it draws nothing.
//
// The frame goes into an off-screen target first; Present copies it to the window and
// ReadFrame reads it back (screenshots, tools), so both see exactly the same pixels.
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

struct RenderStats {
    int cameras = 0;
    int drawCalls = 0;  // scene and UI draws, shadow pass included
    int triangles = 0;
    int culled = 0;     // renderers outside every camera's view
    int lights = 0;     // lights sent to the shaders
    int particles = 0;  // particle quads drawn
};

struct RendererOptions {
    // 0: 4x on graphics hardware, off on a software rasteriser (where it was a third of the
    // frame); otherwise clamped to what the driver supports, 1 turning it off.
    int msaaSamples = 0;
    // Texels per side; 0: 2048 on graphics hardware, 1024 on a software rasteriser (where the
    // depth pass of the larger map was a sixth of the first frame; the soft edge looks the same).
    int shadowMapSize = 0;
    // The glow around bright parts, at the strength the level's grade gives: -1 on graphics
    // hardware and off on a software rasteriser (there it was half of a 1280x720 frame), 0 off,
    // 1 on. Tone mapping and the grade cost nothing: they are the last lines of the lit shaders.
    int bloom = -1;
};

class Renderer {
public:
    using ProcLoader = void* (*)(const char* name);
    // Prepares for drawing on the current context (GL 3.3 core, or GLES 3 when `gles`).
    // False, with the reason logged, when the context lacks what is needed.
    static bool Init(ProcLoader loader, bool gles, RendererOptions options = {});
    // Releases GPU objects; call with the context still current.
    static void Shutdown();
    static bool IsReady();
    static bool IsGles();

    // Draws one frame of width × height pixels (normally the Screen size).
    static void RenderFrame(int width, int height);
    // Copies the last frame to the default framebuffer, scaled to the drawable size.
    static void Present(int drawableWidth, int drawableHeight);
    // The last frame as RGBA8, rows from the top. False before the first frame.
    static bool ReadFrame(std::vector<uint8_t>& rgba, int& width, int& height);

    // Waits until the GPU has drawn everything asked of it (benchmarks, tools).
    static void Finish();

    static const RenderStats& Stats();  // of the last frame

    // Compiles a shader ("lit") for the current context; false, with the driver's message in
    // `log`, when it does not compile.
    static bool CompileShader(const std::string& name, std::string& log);
    // The shader sources that ship (names without extension, e.g. "lit").
    static std::vector<std::string> ShaderNames();
};

}  // namespace eng
