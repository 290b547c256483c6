/*
 * Publishes frame timings and the active scene to the page's scripts, and exports a C function
 * through which they read an integer setting. Running totals live in static variables between
 * calls.
 */
#include "engine/platform/WebPage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <string>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/serialize/SceneManager.h"

// C linkage and the keepalive mark keep the name callable from JavaScript; a null key is read as
// the empty key.
extern "C" EMSCRIPTEN_KEEPALIVE int roomlock_pref_int(const char* key, int fallback) {
    return eng::PlayerPrefs::GetInt(key ? key : "", fallback);
}

namespace eng::WebPage {

void AfterFrame(double stepMs) {
    static std::string scene;
    static double total = 0;
    static int frames = 0;
    total += stepMs;
    frames++;
    std::string now = SceneManager::GetActiveSceneName();
    bool changed = now != scene;
    if (changed) scene = now;
    // The first frames load and lay out the scene; the mean is over the frames after them.
    if (frames == 30) {
        total = stepMs;
        frames = 1;
    }
    // The scene name is converted to a JavaScript string only when it changed. The page's own
    // frame count never restarts, unlike the one behind the mean.
    EM_ASM(
        {
            var r = Module.roomlock || (Module.roomlock = {frames : 0});
            r.frames++;
            r.stepMs = $0;
            r.meanStepMs = $1;
            if ($2) r.scene = UTF8ToString($3);
            if (r.scene === "start" && r.firstMenuFrameMs === undefined) r.firstMenuFrameMs = performance.now();
        },
        stepMs, total / frames, changed ? 1 : 0, scene.c_str());
}

}  // namespace eng::WebPage
#else
namespace eng::WebPage {
void AfterFrame(double) {}
}  // namespace eng::WebPage
#endif
