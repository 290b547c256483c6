#include "engine/render/gl/GlResources.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/Model.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/GlContext.h"

namespace eng::gl {

namespace {

struct GpuTexture {
    GLuint id = 0;
    uint64_t generation = 0;
    uint64_t version = 0;
    int width = 0, height = 0;
    TextureFormat format = TextureFormat::Rgba8;
    ~GpuTexture() {
        if (id) DeleteLater(ObjectKind::Texture, id, generation);
    }
};

#ifdef __EMSCRIPTEN__
// WebGL 2 has no texture swizzle: coverage goes up as white RGBA with the byte in alpha.
constexpr bool kSwizzle = false;
#else
constexpr bool kSwizzle = true;
#endif

// The rows [y0, y1) and columns [x0, x1) of a coverage texture as white with the byte in alpha.
std::vector<uint8_t> CoverageAsRgba(const Texture& t, int x0, int y0, int x1, int y1) {
    std::vector<uint8_t> out(static_cast<size_t>(x1 - x0) * (y1 - y0) * 4, 255);
    uint8_t* o = out.data();
    for (int y = y0; y < y1; y++)
        for (int x = x0; x < x1; x++, o += 4) o[3] = t.pixels[static_cast<size_t>(y) * t.width + x];
    return out;
}

// Sends the whole texture (a new one, a new size, or more than a rectangle changed).
void Upload(Texture& t) {
    t.EnsurePixels();
    const uint8_t* data = t.pixels.data();
    int w = t.width, h = t.height;
    bool coverage = t.format == TextureFormat::Coverage8;
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    size_t expected = static_cast<size_t>(std::max(w, 0)) * static_cast<size_t>(std::max(h, 0)) * static_cast<size_t>(t.BytesPerPixel());
    bool bad = w <= 0 || h <= 0 || t.pixels.size() != expected || w > maxSize || h > maxSize;
    if (bad) {
        Log::Error("texture '%s' is %dx%d with %zu bytes of pixels; drawing a checker", t.path.c_str(), w, h, t.pixels.size());
        auto c = Texture::Checker();
        data = c->pixels.data();
        w = c->width;
        h = c->height;
        coverage = false;
    }
    bool mipmaps = t.mipmaps && !coverage;
    // A software rasteriser compiles a pipeline variant for every mix of power-of-two and other
    // sides it samples, each a tenth of a second of the first frame: mipmapped textures (the
    // rooms' own) are sent there as powers of two, to the nearest one (UVs are relative; scaling
    // every side up would double or quadruple what the driver keeps of a 600-pixel picture).
    std::vector<uint8_t> scaled;
    if (mipmaps && !bad && GetCaps().software) {
        int pw = std::min(Texture::NearestPowerOfTwo(w), maxSize), ph = std::min(Texture::NearestPowerOfTwo(h), maxSize);
        if (pw != w || ph != h) {
            Texture::Resample(data, w, h, pw, ph, t.srgb, t.wrap == TextureWrap::Repeat, scaled);
            data = scaled.data();
            w = pw;
            h = ph;
        }
    }
    std::vector<uint8_t> expanded;
    bool swizzled = coverage && kSwizzle;
    if (coverage && !kSwizzle) {
        expanded = CoverageAsRgba(t, 0, 0, w, h);
        data = expanded.data();
    }
    GLint internal = swizzled ? GL_R8 : coverage ? GL_RGBA8 : t.srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8;
    GLenum format = swizzled ? GL_RED : GL_RGBA;
    glPixelStorei(GL_UNPACK_ALIGNMENT, swizzled ? 1 : 4);
    glTexImage2D(GL_TEXTURE_2D, 0, internal, w, h, 0, format, GL_UNSIGNED_BYTE, data);
    // Coverage reads as white with the byte in alpha, as an RGBA page of the same glyphs would.
    if (kSwizzle) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, coverage ? GL_ONE : GL_RED);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, coverage ? GL_ONE : GL_GREEN);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, coverage ? GL_ONE : GL_BLUE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, coverage ? GL_RED : GL_ALPHA);
    }
    bool nearest = t.filter == TextureFilter::Nearest;
    GLint minFilter = mipmaps ? (nearest ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR) : (nearest ? GL_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
    GLint wrap = t.wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    if (mipmaps) {
        // The chain is built here and uploaded level by level (see Texture::Downsample).
        std::vector<uint8_t> a, b;
        const uint8_t* level = data;
        for (int i = 1; w > 1 || h > 1; i++) {
            Texture::Downsample(level, w, h, t.srgb, a);
            w = std::max(1, w / 2);
            h = std::max(1, h / 2);
            glTexImage2D(GL_TEXTURE_2D, i, internal, w, h, 0, format, GL_UNSIGNED_BYTE, a.data());
            std::swap(a, b);
            level = b.data();
        }
        if (GetCaps().maxAnisotropy > 1)
            glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY, std::min(8.0f, GetCaps().maxAnisotropy));
    }
}

// Sends the rows of the changed rectangle (glyphs added to a page).
void UploadRect(Texture& t, const Texture::Rect& r) {
    if (!kSwizzle && t.format == TextureFormat::Coverage8) {
        std::vector<uint8_t> rgba = CoverageAsRgba(t, r.x0, r.y0, r.x1, r.y1);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexSubImage2D(GL_TEXTURE_2D, 0, r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return;
    }
    int bpp = t.BytesPerPixel();
    const uint8_t* rows = t.pixels.data() + (static_cast<size_t>(r.y0) * t.width) * bpp;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, t.width);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, r.x0);
    glTexSubImage2D(GL_TEXTURE_2D, 0, r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0,
                    t.format == TextureFormat::Coverage8 ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, rows);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
}

}  // namespace

void BindTexture(Texture& t, int unit) {
    uint64_t gen = ContextGeneration();
    auto* g = static_cast<GpuTexture*>(t.gpu.get());
    if (!g || g->generation != gen) {
        auto fresh = std::make_shared<GpuTexture>();
        glGenTextures(1, &fresh->id);
        fresh->generation = gen;
        g = fresh.get();
        t.gpu = fresh;
    }
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, g->id);
    if (g->version != t.version) {
        // Only rectangles changed since this copy was made whole, and the mip chain (none on
        // such textures) cannot go stale.
        bool sameShape = g->version != 0 && g->width == t.width && g->height == t.height && g->format == t.format &&
                         t.pixels.size() == static_cast<size_t>(t.width) * t.height * t.BytesPerPixel();
        if (sameShape && g->version >= t.wholeVersion && !t.dirty.empty() && !t.mipmaps) {
            UploadRect(t, t.dirty);
        } else {
            Upload(t);
            t.ReleasePixels();
        }
        t.dirty = {};
        g->version = t.version;
        g->width = t.width;
        g->height = t.height;
        g->format = t.format;
    }
}

GpuMesh::~GpuMesh() {
    if (vao) DeleteLater(ObjectKind::VertexArray, vao, generation);
    if (vbo) DeleteLater(ObjectKind::Buffer, vbo, generation);
    if (ebo) DeleteLater(ObjectKind::Buffer, ebo, generation);
}

GpuMesh* MeshOf(const ModelPart& cpart) {
    // The GPU copy is a cache beside the model's data; the model itself stays unchanged.
    auto& part = const_cast<ModelPart&>(cpart);
    uint64_t gen = ContextGeneration();
    auto* m = static_cast<GpuMesh*>(part.gpu.get());
    if (m && m->generation == gen) return m;
    if (m && m->refused) return nullptr;
    if (part.vertices.empty() || part.indices.empty()) return nullptr;
    // Parts made in code skip the file checks; an index past the vertices would read outside
    // the vertex buffer, so such a part is refused (and said so once).
    uint32_t maxIndex = *std::max_element(part.indices.begin(), part.indices.end());
    if (maxIndex >= part.vertices.size()) {
        Log::Error("model part '%s' has index %u but %zu vertices; not drawn", part.name.c_str(), maxIndex, part.vertices.size());
        auto refused = std::make_shared<GpuMesh>();
        refused->refused = true;
        part.gpu = refused;
        return nullptr;
    }
    auto fresh = std::make_shared<GpuMesh>();
    fresh->generation = gen;
    MakeVertexArray(fresh->vao, fresh->vbo, fresh->ebo, sizeof(ModelVertex),
                    {{3, offsetof(ModelVertex, position)}, {3, offsetof(ModelVertex, normal)}, {2, offsetof(ModelVertex, uv)}});
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(part.vertices.size() * sizeof(ModelVertex)), part.vertices.data(),
                 GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(part.indices.size() * 4), part.indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    part.gpu = fresh;
    return fresh.get();
}

void MakeVertexArray(GLuint& vao, GLuint& vbo, GLuint& ebo, GLsizei stride, std::initializer_list<VertexAttrib> attribs) {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ebo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
    GLuint index = 0;
    for (const VertexAttrib& a : attribs) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, a.floats, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(a.offset));
        index++;
    }
}

GpuTarget::~GpuTarget() {
    if (fbo) DeleteLater(ObjectKind::Framebuffer, fbo, generation);
    if (color) DeleteLater(ObjectKind::Texture, color, generation);
    if (depth) DeleteLater(ObjectKind::Renderbuffer, depth, generation);
}

GpuTarget* TargetOf(RenderTexture& rt) {
    uint64_t gen = ContextGeneration();
    int w = std::max(1, rt.width), h = std::max(1, rt.height);
    auto* t = static_cast<GpuTarget*>(rt.gpu.get());
    if (t && t->generation == gen && t->width == w && t->height == h) return t;
    auto fresh = std::make_shared<GpuTarget>();
    fresh->generation = gen;
    fresh->width = w;
    fresh->height = h;
    glGenTextures(1, &fresh->color);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, fresh->color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &fresh->depth);
    glBindRenderbuffer(GL_RENDERBUFFER, fresh->depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glGenFramebuffers(1, &fresh->fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fresh->fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, fresh->color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, fresh->depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("render texture %dx%d: the framebuffer is incomplete", w, h);
    // A picture no camera has drawn yet shows black, not old video memory.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, w, h);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    rt.gpu = fresh;
    return fresh.get();
}

}  // namespace eng::gl
