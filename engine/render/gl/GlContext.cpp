/*
 * Keeps the context's generation, its caps and a queue of GL objects to delete. DeleteLater fills
 * the queue from any thread, and DeletePending empties it with GL calls. BeginContext and
 * EndContext throw the queue away, because ids of a finished context mean nothing in the next.
 */
#include "engine/render/gl/GlContext.h"

#include <mutex>
#include <vector>

namespace eng::gl {

namespace {
struct Pending {
    ObjectKind kind;
    GLuint id;
    uint64_t generation;
};
struct State {
    std::mutex mutex;
    std::vector<Pending> pending;
    uint64_t generation = 0;
    uint64_t nextGeneration = 1;
    Caps caps;
};
// Never destroyed: resources cached in other statics release their GPU handles during exit.
State& S() {
    static State* s = new State;
    return *s;
}
}  // namespace

uint64_t ContextGeneration() {
    std::lock_guard lock(S().mutex);
    return S().generation;
}

void BeginContext(const Caps& caps) {
    std::lock_guard lock(S().mutex);
    S().generation = S().nextGeneration++;
    S().caps = caps;
    S().pending.clear();
}

void EndContext() {
    std::lock_guard lock(S().mutex);
    S().generation = 0;
    S().pending.clear();
}

const Caps& GetCaps() { return S().caps; }

void DeleteLater(ObjectKind kind, GLuint id, uint64_t generation) {
    std::lock_guard lock(S().mutex);
    // An id from an older context is dropped, since it may name a different object now.
    if (generation == 0 || generation != S().generation) return;
    S().pending.push_back({kind, id, generation});
}

void DeletePending() {
    std::vector<Pending> list;
    {
        std::lock_guard lock(S().mutex);
        // Swapped out so that the mutex is not held during the GL calls.
        list.swap(S().pending);
    }
    for (auto& p : list) {
        switch (p.kind) {
        case ObjectKind::Texture: glDeleteTextures(1, &p.id); break;
        case ObjectKind::Buffer: glDeleteBuffers(1, &p.id); break;
        case ObjectKind::VertexArray: glDeleteVertexArrays(1, &p.id); break;
        case ObjectKind::Framebuffer: glDeleteFramebuffers(1, &p.id); break;
        case ObjectKind::Renderbuffer: glDeleteRenderbuffers(1, &p.id); break;
        case ObjectKind::Program: glDeleteProgram(p.id); break;
        }
    }
}

}  // namespace eng::gl
