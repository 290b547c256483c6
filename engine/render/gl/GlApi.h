/*
 * Declares the GL entry points as namespace-scope function pointers, all generated from one
 * X-macro list, so the set of functions is written in a single place. The header expands that list
 * into extern declarations, and LoadFunctions fills the pointers from the driver of the current
 * context. It therefore has to succeed before the first gl call, because a call through a pointer
 * that was not loaded has no function behind it. CheckErrors is for afterwards: GL reports
 * mistakes through a pending error flag, not through return values.
 */
#pragma once
// The OpenGL functions the renderer uses, loaded at run time from the context's driver (the
// same list serves GL 3.3 core and GLES 3.0). Only the renderer's GL sources include this.
#include <GL/glcorearb.h>

// Each entry pairs a pointer type from glcorearb.h with the GL name, and the caller passes a macro
// X(type, name) that says what to make of it. Adding a function takes one more line here, ending
// in a backslash unless it is the last. Loading fails when one entry is absent, so an entry must
// exist in both GL 3.3 core and GLES 3.0: glDrawBuffers is in both, while the singular
// glDrawBuffer is desktop only and would stop the renderer from starting on GLES.
#define ENG_GL_FUNCTIONS(X)                                                        \
    X(PFNGLGETSTRINGPROC, glGetString)                                             \
    X(PFNGLGETSTRINGIPROC, glGetStringi)                                           \
    X(PFNGLGETINTEGERVPROC, glGetIntegerv)                                         \
    X(PFNGLGETFLOATVPROC, glGetFloatv)                                             \
    X(PFNGLGETERRORPROC, glGetError)                                               \
    X(PFNGLENABLEPROC, glEnable)                                                   \
    X(PFNGLDISABLEPROC, glDisable)                                                 \
    X(PFNGLVIEWPORTPROC, glViewport)                                               \
    X(PFNGLSCISSORPROC, glScissor)                                                 \
    X(PFNGLCLEARPROC, glClear)                                                     \
    X(PFNGLCLEARCOLORPROC, glClearColor)                                           \
    X(PFNGLCOLORMASKPROC, glColorMask)                                             \
    X(PFNGLDEPTHMASKPROC, glDepthMask)                                             \
    X(PFNGLDEPTHFUNCPROC, glDepthFunc)                                             \
    X(PFNGLCULLFACEPROC, glCullFace)                                               \
    X(PFNGLFRONTFACEPROC, glFrontFace)                                             \
    X(PFNGLBLENDFUNCSEPARATEPROC, glBlendFuncSeparate)                             \
    X(PFNGLPOLYGONOFFSETPROC, glPolygonOffset)                                     \
    X(PFNGLPIXELSTOREIPROC, glPixelStorei)                                         \
    X(PFNGLFINISHPROC, glFinish)                                                   \
    X(PFNGLGENTEXTURESPROC, glGenTextures)                                         \
    X(PFNGLDELETETEXTURESPROC, glDeleteTextures)                                   \
    X(PFNGLBINDTEXTUREPROC, glBindTexture)                                         \
    X(PFNGLACTIVETEXTUREPROC, glActiveTexture)                                     \
    X(PFNGLTEXIMAGE2DPROC, glTexImage2D)                                           \
    X(PFNGLTEXSUBIMAGE2DPROC, glTexSubImage2D)                                     \
    X(PFNGLTEXPARAMETERIPROC, glTexParameteri)                                     \
    X(PFNGLTEXPARAMETERFPROC, glTexParameterf)                                     \
    X(PFNGLGENERATEMIPMAPPROC, glGenerateMipmap)                                   \
    X(PFNGLGENBUFFERSPROC, glGenBuffers)                                           \
    X(PFNGLDELETEBUFFERSPROC, glDeleteBuffers)                                     \
    X(PFNGLBINDBUFFERPROC, glBindBuffer)                                           \
    X(PFNGLBUFFERDATAPROC, glBufferData)                                           \
    X(PFNGLGENVERTEXARRAYSPROC, glGenVertexArrays)                                 \
    X(PFNGLDELETEVERTEXARRAYSPROC, glDeleteVertexArrays)                           \
    X(PFNGLBINDVERTEXARRAYPROC, glBindVertexArray)                                 \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, glEnableVertexAttribArray)                 \
    X(PFNGLVERTEXATTRIBPOINTERPROC, glVertexAttribPointer)                         \
    X(PFNGLDRAWELEMENTSPROC, glDrawElements)                                       \
    X(PFNGLDRAWARRAYSPROC, glDrawArrays)                                           \
    X(PFNGLCREATESHADERPROC, glCreateShader)                                       \
    X(PFNGLSHADERSOURCEPROC, glShaderSource)                                       \
    X(PFNGLCOMPILESHADERPROC, glCompileShader)                                     \
    X(PFNGLGETSHADERIVPROC, glGetShaderiv)                                         \
    X(PFNGLGETSHADERINFOLOGPROC, glGetShaderInfoLog)                               \
    X(PFNGLDELETESHADERPROC, glDeleteShader)                                       \
    X(PFNGLCREATEPROGRAMPROC, glCreateProgram)                                     \
    X(PFNGLATTACHSHADERPROC, glAttachShader)                                       \
    X(PFNGLLINKPROGRAMPROC, glLinkProgram)                                         \
    X(PFNGLGETPROGRAMIVPROC, glGetProgramiv)                                       \
    X(PFNGLGETPROGRAMINFOLOGPROC, glGetProgramInfoLog)                             \
    X(PFNGLDELETEPROGRAMPROC, glDeleteProgram)                                     \
    X(PFNGLUSEPROGRAMPROC, glUseProgram)                                           \
    X(PFNGLGETUNIFORMLOCATIONPROC, glGetUniformLocation)                           \
    X(PFNGLUNIFORM1IPROC, glUniform1i)                                             \
    X(PFNGLUNIFORM1FPROC, glUniform1f)                                             \
    X(PFNGLUNIFORM2FPROC, glUniform2f)                                             \
    X(PFNGLUNIFORM3FPROC, glUniform3f)                                             \
    X(PFNGLUNIFORM4FPROC, glUniform4f)                                             \
    X(PFNGLUNIFORM3FVPROC, glUniform3fv)                                           \
    X(PFNGLUNIFORM4FVPROC, glUniform4fv)                                           \
    X(PFNGLUNIFORMMATRIX3FVPROC, glUniformMatrix3fv)                               \
    X(PFNGLUNIFORMMATRIX4FVPROC, glUniformMatrix4fv)                               \
    X(PFNGLGENFRAMEBUFFERSPROC, glGenFramebuffers)                                 \
    X(PFNGLDELETEFRAMEBUFFERSPROC, glDeleteFramebuffers)                           \
    X(PFNGLBINDFRAMEBUFFERPROC, glBindFramebuffer)                                 \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, glFramebufferTexture2D)                       \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, glFramebufferRenderbuffer)                 \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, glCheckFramebufferStatus)                   \
    X(PFNGLGENRENDERBUFFERSPROC, glGenRenderbuffers)                               \
    X(PFNGLDELETERENDERBUFFERSPROC, glDeleteRenderbuffers)                         \
    X(PFNGLBINDRENDERBUFFERPROC, glBindRenderbuffer)                               \
    X(PFNGLRENDERBUFFERSTORAGEPROC, glRenderbufferStorage)                         \
    X(PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC, glRenderbufferStorageMultisample)   \
    X(PFNGLBLITFRAMEBUFFERPROC, glBlitFramebuffer)                                 \
    X(PFNGLREADPIXELSPROC, glReadPixels)                                           \
    X(PFNGLREADBUFFERPROC, glReadBuffer)                                           \
    X(PFNGLDRAWBUFFERSPROC, glDrawBuffers)

namespace eng::gl {

// Declares without defining, so several sources can include the header; exactly one source must
// hold the definitions. X(PFNGLCLEARPROC, glClear) becomes "extern PFNGLCLEARPROC glClear;". The
// names are variables, not functions: with GL_GLEXT_PROTOTYPES defined, glcorearb.h would also
// declare real functions of those names at global scope, and an unqualified call under a using
// directive could then become ambiguous.
#define ENG_GL_DECLARE(type, name) extern type name;
// There is no semicolon here because the declaring macro ends each entry with its own. The
// pointers land in eng::gl, so code elsewhere needs that namespace, as GlRenderer.cpp gets with
// "using namespace gl". The helper macro is undefined straight afterwards, so another source can
// expand the same list with a helper of its own without meeting a leftover name.
ENG_GL_FUNCTIONS(ENG_GL_DECLARE)
#undef ENG_GL_DECLARE

using ProcLoader = void* (*)(const char* name);
// Loads every function from the current context; false (and the missing name) when one is absent.
bool LoadFunctions(ProcLoader loader, const char** missing);
// Logs any pending GL errors with `where`; answers whether there were any.
bool CheckErrors(const char* where);

}  // namespace eng::gl
