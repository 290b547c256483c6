#pragma once
// The current GL context as the renderer sees it: its generation (GPU handles made under an
// older context are stale and made again), what it supports, and deletions queued from any
// thread and carried out on the main thread.
#include <cstdint>

#include "engine/render/gl/GlApi.h"

namespace eng::gl {

enum class ObjectKind { Texture, Buffer, VertexArray, Framebuffer, Renderbuffer, Program };

struct Caps {
    bool gles = false;
    int maxSamples = 1;
    float maxAnisotropy = 0;  // 0: no anisotropic filtering
    // A software rasteriser (llvmpipe): it compiles a pipeline variant per sampler shape, so
    // textures are kept to one shape there (see Upload).
    bool software = false;
};

// 0 when there is no context.
uint64_t ContextGeneration();
void BeginContext(const Caps& caps);
void EndContext();
const Caps& GetCaps();

// Safe from any thread and after the context is gone (then the object died with it).
void DeleteLater(ObjectKind kind, GLuint id, uint64_t generation);
// Main thread, context current.
void DeletePending();

}  // namespace eng::gl
