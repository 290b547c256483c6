#pragma once
// GPU copies of CPU resources, made on first use and kept in the resource's `gpu` handle:
// textures (uploaded again when their version changes), model parts (vertex arrays) and
// render textures (a framebuffer with colour and depth). Main thread only.
#include "engine/render/gl/GlApi.h"

namespace eng {
class Texture;
class RenderTexture;
struct ModelPart;
}  // namespace eng

namespace eng::gl {

// Binds the texture to `unit`, uploading it first when needed.
void BindTexture(Texture& texture, int unit);

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    uint64_t generation = 0;
    bool refused = false;  // bad data: never drawn
    ~GpuMesh();
};
// Null when the part has no triangles, or (logged once) indices past its vertices.
GpuMesh* MeshOf(const ModelPart& part);

struct GpuTarget {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
    uint64_t generation = 0;
    ~GpuTarget();
};
GpuTarget* TargetOf(RenderTexture& rt);

}  // namespace eng::gl
