#pragma once
// GPU copies of CPU resources, made on first use and kept in the resource's `gpu` handle:
// textures (uploaded again when their version changes), model parts (vertex arrays) and
// render textures (a framebuffer with colour and depth). Main thread only.
#include <cstddef>
#include <initializer_list>

#include "engine/render/gl/GlApi.h"

namespace eng {
class Texture;
class RenderTexture;
struct ModelPart;
}  // namespace eng

namespace eng::gl {

// Binds the texture to `unit`, uploading it first when needed.
void BindTexture(Texture& texture, int unit);

// One float attribute of an interleaved vertex: its number of floats and its byte offset.
struct VertexAttrib {
    GLint floats;
    size_t offset;
};
// A vertex array over a new vertex and index buffer, with float attributes 0, 1, 2 … of one
// `stride`-byte vertex. Left bound, with both buffers, for the caller's first upload.
void MakeVertexArray(GLuint& vao, GLuint& vbo, GLuint& ebo, GLsizei stride, std::initializer_list<VertexAttrib> attribs);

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
