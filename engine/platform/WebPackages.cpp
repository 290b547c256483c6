#include "engine/platform/WebPackages.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace eng::WebPackages {

#ifdef __EMSCRIPTEN__
bool SceneReady(const std::string& name) {
    // Outside a page (the test programs under node) every file is on the real file system.
    return EM_ASM_INT(
               {
                   if (!Module.roomlockSceneReady) return 1;
                   return Module.roomlockSceneReady(UTF8ToString($0)) ? 1 : 0;
               },
               name.c_str()) != 0;
}

bool HasPackage(const std::string& name) {
    return EM_ASM_INT(
               {
                   var levels = Module.roomlockLevelPackages || [];
                   return levels.indexOf(UTF8ToString($0)) >= 0 ? 1 : 0;
               },
               name.c_str()) != 0;
}
#else
bool SceneReady(const std::string&) { return true; }
bool HasPackage(const std::string&) { return false; }
#endif

}  // namespace eng::WebPackages
