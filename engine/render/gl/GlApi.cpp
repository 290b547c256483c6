/*
 * Defines the GL function pointers as null, fills them through the loader, and moves pending GL
 * errors into the log.
 */
#include "engine/render/gl/GlApi.h"

#include "engine/base/Log.h"

namespace eng::gl {

#define ENG_GL_DEFINE(type, name) type name = nullptr;
ENG_GL_FUNCTIONS(ENG_GL_DEFINE)
#undef ENG_GL_DEFINE

bool LoadFunctions(ProcLoader loader, const char** missing) {
#define ENG_GL_LOAD(type, fn)                                   \
    fn = reinterpret_cast<type>(loader(#fn));                   \
    if (!fn) {                                                  \
        if (missing) *missing = #fn;                            \
        return false;                                           \
    }
    ENG_GL_FUNCTIONS(ENG_GL_LOAD)
#undef ENG_GL_LOAD
    return true;
}

bool CheckErrors(const char* where) {
    bool any = false;
    // Limited to eight, because glGetError may go on reporting errors without a usable context and
    // the loop would never end.
    for (int i = 0; i < 8; i++) {
        GLenum e = glGetError();
        if (e == GL_NO_ERROR) break;
        Log::Error("GL error 0x%04x in %s", e, where);
        any = true;
    }
    return any;
}

}  // namespace eng::gl
