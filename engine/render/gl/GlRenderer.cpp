// The GL implementation of Renderer.
//
// [1] state and helpers   [2] init and shutdown   [3] frame targets   [4] lights
// [5] shadow map          [6] cameras and draws   [7] UI              [8] baked light, bloom
// [9] frame, present, read back
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <cstdio>
#include <set>

#include "engine/asset/Resources.h"
#include "engine/base/Log.h"
#include "engine/frame/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Lightmap.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/ParticleDraw.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/UiDrawList.h"
#include "engine/render/gl/GlContext.h"
#include "engine/render/gl/GlResources.h"
#include "engine/render/gl/GlShader.h"
#include "engine/scene/GameObject.h"
#include "engine/serialize/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace eng {

using namespace gl;

// ============================================================ [1] state and helpers
namespace {

// Light choices travel as 32-bit masks with one bit per light, so raising this past 32 would need
// wider masks as well as larger shader arrays.
constexpr int MAX_LIGHTS = 16;  // matches lighting.glsl
// Units 0 to 2 mean the same in every program. From UNIT_PROPS upwards they go to a material's own
// textures, counted in the same order by GetProgram and SetMaterialUniforms.
constexpr int UNIT_MAIN = 0, UNIT_SHADOW = 1, UNIT_LIGHTMAP = 2, UNIT_PROPS = 3;

// The resolved fbo and its colour texture exist with or without MSAA, and Present and ReadFrame
// read those. Depth lives on whichever framebuffer is drawn into, so only one of msaaDepth and
// depth is made.
struct FrameTarget {
    GLuint msaaFbo = 0, msaaColor = 0, msaaDepth = 0;  // drawn into (when samples > 1)
    GLuint fbo = 0, color = 0, depth = 0;              // resolved picture (drawn into when samples == 1)
    int width = 0, height = 0;
    GLuint DrawFbo() const { return msaaFbo ? msaaFbo : fbo; }
};

// light and matrix mean something only while on is true. RenderShadowMap clears on at the start of
// its work and sets it again once the map and matrix fit the chosen light. matrix takes a world
// position to 0..1 map coordinates.
struct ShadowState {
    GLuint fbo = 0, tex = 0;
    int size = 0;
    bool on = false;
    const Light* light = nullptr;
    Mat4 matrix{1};
    uint64_t signature = 0;  // of the light and casters the map was drawn for
};

// A baked mesh's second uv set on the GPU: its own vertex array over the model's buffers.
struct LightmapMesh {
    GLuint vao = 0, vbo = 0;
    // Compared with the model's current buffer to notice that the mesh was uploaded again, in
    // which case the vertex array must be pointed at the new one.
    GLuint modelVbo = 0;  // the model buffer it was made over
};

// Quarter-size targets of the glow.
struct BloomTargets {
    // Two targets, because a blur pass cannot read the texture it is writing: the passes go back
    // and forth between them and end in index 0.
    GLuint fbo[2] = {0, 0}, tex[2] = {0, 0};
    int width = 0, height = 0;
};

// Everything the renderer remembers between calls. Init and Shutdown reset it by assigning
// State{}, which merely forgets the plain GL names, so Shutdown must delete those objects first.
struct State {
    bool ready = false;
    bool gles = false;
    RendererOptions options;
    int samples = 1;
    FrameTarget frame;
    ShadowState shadow;
    GLuint dummyShadow = 0;
    std::map<std::string, std::unique_ptr<Program>> programs;
    // Names that did not build, so a broken shader is not compiled again for every draw. The set
    // goes with the rest of the state, so a new Init tries them again.
    std::set<std::string> failedPrograms;
    GLuint uiVao = 0, uiVbo = 0, uiEbo = 0;
    UiDrawList uiList;
    GLuint fxVao = 0, fxVbo = 0, fxEbo = 0;
    size_t fxQuads = 0;  // quads the index buffer holds
    std::vector<ParticleVertex> fxVertices;
    RenderStats stats;
    // Goes up by one for each camera. A program whose frameStamp differs has not yet received this
    // camera's uniforms.
    uint64_t passStamp = 0;
    bool haveFrame = false;
    // Stand-ins for a material's missing textures, mipmapped like the textures they stand in
    // for: a software rasteriser compiles another pipeline for every other sampler.
    std::shared_ptr<Texture> black, clear, white;
    std::shared_ptr<Material> defaultMaterial;
    bool uiIndexErrorLogged = false;
    // The active scene's bake: its atlas, each baked part's uv buffer, which entry a renderer's
    // part was baked as (looked up once).
    std::string lightmapScene;
    // Points to the set SceneLightmap holds, and is refreshed each frame by FollowSceneLightmap.
    // The two maps below hold addresses inside that set, so they must be emptied whenever this
    // pointer changes.
    const LightmapSet* lightmapSet = nullptr;
    std::shared_ptr<Texture> lightmapAtlas;
    std::map<const LightmapEntry*, LightmapMesh> lightmapMeshes;
    // Keyed by renderer instance and part address. A null value is kept too: it records that the
    // part has no baked entry, so the search is not repeated each frame.
    std::map<std::pair<uint64_t, const ModelPart*>, const LightmapEntry*> lightmapEntries;
    BloomTargets bloom;
};

// Never destroyed, like the context state: nothing may touch GL during exit.
State& S() {
    static State* s = new State;
    return *s;
}

float ToLinear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
// Alpha is dropped because it is not on the sRGB curve; callers that need it pass it along
// unchanged.
Vec3 ToLinear(Color c) { return {ToLinear(c.r), ToLinear(c.g), ToLinear(c.b)}; }

// In all these overloads glUniform writes to the program in use, so p must be bound first. A
// negative location means the compiled shader has no such uniform, which lets the same names be
// sent to every shader.
void Uniform(Program& p, const char* name, int v) {
    GLint l = p.Loc(name);
    if (l >= 0) glUniform1i(l, v);
}
void Uniform(Program& p, const char* name, float v) {
    GLint l = p.Loc(name);
    if (l >= 0) glUniform1f(l, v);
}
void Uniform(Program& p, const char* name, Vec2 v) {
    GLint l = p.Loc(name);
    if (l >= 0) glUniform2f(l, v.x, v.y);
}
void Uniform(Program& p, const char* name, Vec3 v) {
    GLint l = p.Loc(name);
    if (l >= 0) glUniform3f(l, v.x, v.y, v.z);
}
void Uniform(Program& p, const char* name, Vec4 v) {
    GLint l = p.Loc(name);
    if (l >= 0) glUniform4f(l, v.x, v.y, v.z, v.w);
}
// glm stores matrices column by column in contiguous floats, as GL expects, hence no transpose.
void Uniform(Program& p, const char* name, const Mat4& m) {
    GLint l = p.Loc(name);
    if (l >= 0) glUniformMatrix4fv(l, 1, GL_FALSE, &m[0][0]);
}
void Uniform(Program& p, const char* name, const Mat3& m) {
    GLint l = p.Loc(name);
    if (l >= 0) glUniformMatrix3fv(l, 1, GL_FALSE, &m[0][0]);
}

// Builds a program once; a failure is logged once and answers null from then on.
Program* GetProgram(const std::string& name) {
    // Three outcomes, in this order: already built, already known to fail, or built now. Only the
    // last compiles anything.
    auto& s = S();
    auto it = s.programs.find(name);
    if (it != s.programs.end()) return it->second.get();
    if (s.failedPrograms.count(name)) return nullptr;
    std::string log;
    auto p = BuildProgram(name, s.gles, log);
    if (!p) {
        Log::Error("shader '%s' failed: %s", name.c_str(), log.c_str());
        s.failedPrograms.insert(name);
        return nullptr;
    }
    // Sampler units are set once here because a program object keeps its uniform values between
    // uses. The new program is left bound.
    glUseProgram(p->id);
    // A shader may call its main texture u_mainTex or u_tex; both go to unit 0 and the absent name
    // is ignored.
    Uniform(*p, "u_mainTex", UNIT_MAIN);
    Uniform(*p, "u_tex", UNIT_MAIN);
    Uniform(*p, "u_shadowMap", UNIT_SHADOW);
    Uniform(*p, "u_lightmap", UNIT_LIGHTMAP);
    // Texture properties the compiled shader really uses get consecutive units. With textures A, B
    // and C where B has no location, A gets 3 and C gets 4. SetMaterialUniforms must skip and
    // count in the same way, or textures reach the wrong samplers.
    int unit = UNIT_PROPS;
    for (size_t i = 0; i < p->properties.size(); i++)
        if (p->properties[i].kind == ShaderProperty::Kind::Texture && p->propertyLocations[i] >= 0)
            glUniform1i(p->propertyLocations[i], unit++);
    // The map holds unique_ptrs, so a Program keeps its address when other programs are added.
    // Draw items and the draw cache rely on that when they keep raw pointers.
    Program* raw = p.get();
    s.programs.emplace(name, std::move(p));
    return raw;
}

// The program for a material's shader; unknown or broken shaders fall back to "lit", and a
// "lit" this driver cannot build to "unlit": a room drawn flat, and said, rather than black.
Program* ProgramFor(const Material& m) {
    if (Program* p = GetProgram(m.shader)) return p;
    // Static, so each shader name is reported once per process, even across a new Init; the
    // message names the first material that met it.
    static std::set<std::string> warned;
    if (warned.insert(m.shader).second)
        Log::Error("material '%s' names shader '%s', which is missing or broken; drawing it lit", m.path.c_str(),
                   m.shader.c_str());
    if (Program* lit = GetProgram("lit")) return lit;
    static bool told = false;
    if (!told) {
        told = true;
        std::fprintf(stderr, "roomlock: the lit shader cannot be built on this graphics driver (the log says why); "
                             "drawing the rooms without light\n");
    }
    // May be null too when "unlit" does not build; RenderCamera then leaves the submesh out.
    return GetProgram("unlit");
}

struct Frustum {
    // Left, right, bottom, top, near and far, each as (normal, offset) with the normal pointing
    // inwards. The lengths are not normalised.
    Vec4 planes[6];
    explicit Frustum(const Mat4& vp) {
        // Transposing makes t[i] row i of the matrix. A point is inside when -w <= x <= w in clip
        // space, and -w <= x is the same as (row 3 + row 0) · point >= 0; the other five planes
        // follow the same pattern, with z also running from -w to w.
        Mat4 t = glm::transpose(vp);
        planes[0] = t[3] + t[0];
        planes[1] = t[3] - t[0];
        planes[2] = t[3] + t[1];
        planes[3] = t[3] - t[1];
        planes[4] = t[3] + t[2];
        planes[5] = t[3] - t[2];
    }
    bool Intersects(Vec3 lo, Vec3 hi) const {
        for (const Vec4& p : planes) {
            // Takes the box corner farthest along the plane's normal. If even that one is behind
            // the plane, the whole box is. Only the sign matters, so the planes need no
            // normalising. A box near a frustum corner can pass although it is out of view, which
            // costs a draw but loses nothing visible.
            Vec3 v(p.x >= 0 ? hi.x : lo.x, p.y >= 0 ? hi.y : lo.y, p.z >= 0 ? hi.z : lo.z);
            if (p.x * v.x + p.y * v.y + p.z * v.z + p.w < 0) return false;
        }
        return true;
    }
    bool Intersects(Vec3 c, float r) const {
        for (const Vec4& p : planes) {
            // A radius has to be compared with a true distance, so here the plane's length is
            // divided out; a zero-length plane divides by 1 instead.
            float len = glm::length(Vec3(p));
            if ((glm::dot(Vec3(p), c) + p.w) / (len > 0 ? len : 1) < -r) return false;
        }
        return true;
    }
};

// View matrix of an object that looks along its +Z, into GL's eye space (looking down -Z).
Mat4 ViewOf(const Transform& t) {
    // Built from position and rotation alone, so scale on the object or its parents does not
    // stretch the view.
    Mat4 worldToLocal = glm::inverse(glm::translate(Mat4(1), t.position()) * glm::mat4_cast(t.rotation()));
    // Flips z after moving into local space: a point 5 m ahead, at local z = 5, ends up at eye z =
    // -5, where GL's projections look. The flip also mirrors the handedness.
    return glm::scale(Mat4(1), Vec3(1, 1, -1)) * worldToLocal;
}

std::shared_ptr<Texture> SolidTexture(uint8_t r, uint8_t g, uint8_t b, uint8_t a, const char* name) {
    uint8_t px[16];
    for (int i = 0; i < 4; i++) {
        px[i * 4] = r;
        px[i * 4 + 1] = g;
        px[i * 4 + 2] = b;
        px[i * 4 + 3] = a;
    }
    auto t = Texture::FromPixels(2, 2, px);
    t->path = name;
    return t;
}

}  // namespace

// ============================================================ [2] init and shutdown
bool Renderer::Init(ProcLoader loader, bool gles, RendererOptions options) {
    auto& s = S();
    // Starting again first releases what the earlier start made; the State{} below would otherwise
    // forget those GL names without deleting them.
    if (s.ready) Shutdown();
    const char* missing = nullptr;
    // Without a loader, missing stays null and the message says that a function loader is lacking.
    if (!loader || !LoadFunctions(loader, &missing)) {
        Log::Error("the GL driver lacks %s; cannot draw", missing ? missing : "a function loader");
        return false;
    }
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    GLint major = 0, minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    glGetError();  // GL_MAJOR_VERSION is unknown before 3.0: a failure shows as 0
    // GLES needs just major version 3. On the desktop 4.1 passes by its major version alone, while
    // 3.2 fails on the minor one.
    bool enough = gles ? major >= 3 : (major > 3 || (major == 3 && minor >= 3));
    if (!enough) {
        Log::Error("the renderer needs %s; the context is %s (%s)", gles ? "OpenGL ES 3.0" : "OpenGL 3.3 core",
                   version ? version : "unknown", renderer ? renderer : "unknown");
        return false;
    }
    Caps caps;
    caps.gles = gles;
    glGetIntegerv(GL_MAX_SAMPLES, &caps.maxSamples);
    GLint extCount = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &extCount);
    // Anisotropic filtering is free on graphics hardware and the dearest part of a frame on a
    // software rasteriser, so it is only used on the former.
    std::string rendererName = renderer ? renderer : "";
    // Searched as substrings because drivers put more text around the name. The flag goes on to
    // choose the defaults for MSAA, shadow map size and bloom.
    bool software = rendererName.find("llvmpipe") != std::string::npos || rendererName.find("softpipe") != std::string::npos ||
                    rendererName.find("SwiftShader") != std::string::npos;
    // A core profile lists extensions one at a time through glGetStringi. On a software rasteriser
    // the loop does not run, so maxAnisotropy stays 0 and the filtering stays off.
    for (GLint i = 0; i < extCount && !software; i++) {
        const char* e = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (e && (std::strcmp(e, "GL_EXT_texture_filter_anisotropic") == 0 || std::strcmp(e, "GL_ARB_texture_filter_anisotropic") == 0))
            glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY, &caps.maxAnisotropy);
    }
    // Takes away an error the queries above may have raised, so that it is not counted against
    // start-up in the check at the end.
    glGetError();
    caps.software = software;
    // Must come before the first GPU object is made, since handles are tied to the context
    // generation they were made under.
    BeginContext(caps);
    s = State{};
    s.gles = gles;
    s.options = options;
    // An option of 0 asks for 4 samples on hardware and 1 in software, and the driver's limit then
    // applies: asking for 8 where the limit is 4 gives 4.
    int asked = options.msaaSamples > 0 ? options.msaaSamples : (software ? 1 : 4);
    s.samples = std::clamp(asked, 1, std::max(1, caps.maxSamples));
    s.black = SolidTexture(0, 0, 0, 255, "Builtin/Black");
    s.clear = SolidTexture(0, 0, 0, 0, "Builtin/Clear");
    s.white = SolidTexture(255, 255, 255, 255, "Builtin/White");
    // Drawn wherever a submesh's material slot has nothing in it.
    s.defaultMaterial = std::make_shared<Material>();
    s.defaultMaterial->path = "Builtin/Default";

    MakeVertexArray(s.uiVao, s.uiVbo, s.uiEbo, sizeof(UiVertex),
                    {{2, offsetof(UiVertex, pos)}, {2, offsetof(UiVertex, uv)}, {4, offsetof(UiVertex, color)}});
    MakeVertexArray(s.fxVao, s.fxVbo, s.fxEbo, sizeof(ParticleVertex),
                    {{3, offsetof(ParticleVertex, position)}, {2, offsetof(ParticleVertex, uv)}, {4, offsetof(ParticleVertex, color)}});
    glBindVertexArray(0);

    // The shadow sampler always has a depth texture behind it, even with no shadow to cast.
    glGenTextures(1, &s.dummyShadow);
    glBindTexture(GL_TEXTURE_2D, s.dummyShadow);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, 1, 1, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);

    // A fresh world (tests) loads its scenes' bakes afresh.
    Engine::AddResetHook("render.lightmaps", [] {
        // Clearing the remembered name as well makes FollowSceneLightmap load the bake again even
        // when the next world opens a scene of the same name.
        SceneLightmap::Clear();
        S().lightmapScene.clear();
    });

    // Ready depends on start-up having raised no GL error. While it is false, RenderFrame, Present
    // and ReadFrame return at once.
    s.ready = !CheckErrors("renderer start-up");
    if (!s.ready) {
        Log::Error("the renderer could not start on %s (%s)", version ? version : "?", renderer ? renderer : "?");
        EndContext();
        return false;
    }
    Log::Info("renderer: %s on %s, %dx MSAA", version ? version : "?", renderer ? renderer : "?", s.samples);
    return true;
}

void Renderer::Shutdown() {
    auto& s = S();
    if (!s.ready) return;
    // Programs go first, so that any deletions queued by dropping them are carried out by
    // DeletePending while the context is still current.
    s.programs.clear();
    DeletePending();
    for (auto& [e, m] : s.lightmapMeshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
    }
    for (int i = 0; i < 2; i++) {
        if (s.bloom.fbo[i]) glDeleteFramebuffers(1, &s.bloom.fbo[i]);
        if (s.bloom.tex[i]) glDeleteTextures(1, &s.bloom.tex[i]);
    }
    // Names of targets that were not made are 0 and are skipped: without MSAA there are no msaa
    // objects, and without a shadow there is no map.
    GLuint fbos[] = {s.frame.msaaFbo, s.frame.fbo, s.shadow.fbo};
    GLuint rbs[] = {s.frame.msaaColor, s.frame.msaaDepth, s.frame.depth};
    GLuint texs[] = {s.frame.color, s.shadow.tex, s.dummyShadow};
    for (GLuint f : fbos)
        if (f) glDeleteFramebuffers(1, &f);
    for (GLuint r : rbs)
        if (r) glDeleteRenderbuffers(1, &r);
    for (GLuint t : texs)
        if (t) glDeleteTextures(1, &t);
    glDeleteVertexArrays(1, &s.uiVao);
    glDeleteBuffers(1, &s.uiVbo);
    glDeleteBuffers(1, &s.uiEbo);
    glDeleteVertexArrays(1, &s.fxVao);
    glDeleteBuffers(1, &s.fxVbo);
    glDeleteBuffers(1, &s.fxEbo);
    EndContext();  // GPU handles still held by resources are stale from here on
    s = State{};
}

bool Renderer::IsReady() { return S().ready; }
bool Renderer::IsGles() { return S().gles; }
const RenderStats& Renderer::Stats() { return S().stats; }

void Renderer::Finish() {
    if (S().ready) glFinish();
}

bool Renderer::CompileShader(const std::string& name, std::string& log) {
    if (!S().ready) {
        log = "no GL context";
        return false;
    }
    // Builds a separate copy that is dropped on return, so a check neither fills the program cache
    // nor marks a name as failed.
    auto p = BuildProgram(name, S().gles, log);
    return p != nullptr;
}

std::vector<std::string> Renderer::ShaderNames() {
    // Programs are the files no other file includes; the rest are pieces they share.
    std::vector<std::string> names;
    std::set<std::string> included;
    for (auto& path : Resources::List("Shaders", {".glsl"})) {
        auto file = Resources::FindFile(path, {".glsl"});
        auto text = file ? Resources::ReadFile(*file) : std::nullopt;
        if (!text) continue;
        // Cuts the folder off: "Shaders/lit" becomes "lit". With no slash, npos + 1 wraps to 0 and
        // the whole name is kept.
        names.push_back(path.substr(path.find('/') + 1));
        for (size_t at = text->find("#include \""); at != std::string::npos; at = text->find("#include \"", at + 1)) {
            // The searched text is 10 characters long, so start is the first character of the file
            // name. #include "lighting.glsl" yields "lighting", in the same form as the names
            // collected above so that the two can be compared.
            size_t start = at + 10, end = text->find('"', start);
            // An include without a closing quote ends the scan of this file; the file itself stays
            // in the list of names.
            if (end == std::string::npos) break;
            std::string piece = text->substr(start, end - start);
            if (piece.size() > 5 && piece.ends_with(".glsl")) piece.resize(piece.size() - 5);
            included.insert(piece);
        }
    }
    std::vector<std::string> out;
    for (auto& n : names)
        if (!included.count(n)) out.push_back(n);
    return out;
}

// ============================================================ [3] frame targets
namespace {

void DeleteFrameTarget(FrameTarget& f) {
    GLuint fbos[] = {f.msaaFbo, f.fbo};
    GLuint rbs[] = {f.msaaColor, f.msaaDepth, f.depth};
    for (GLuint x : fbos)
        if (x) glDeleteFramebuffers(1, &x);
    for (GLuint x : rbs)
        if (x) glDeleteRenderbuffers(1, &x);
    if (f.color) glDeleteTextures(1, &f.color);
    // Zeroing the names matters: DrawFbo and EnsureFrameTarget take a non-zero name to mean the
    // object exists.
    f = {};
}

void EnsureFrameTarget(int w, int h) {
    auto& s = S();
    FrameTarget& f = s.frame;
    // Sizes are compared every frame, so the targets are rebuilt on a resize and otherwise reused.
    if (f.fbo && f.width == w && f.height == h) return;
    DeleteFrameTarget(f);
    f.width = w;
    f.height = h;
    glGenTextures(1, &f.color);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, f.color);
    // A texture rather than a renderbuffer, because bloom and Present sample it. It is plain
    // RGBA8: the shaders write values already encoded as sRGB.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glGenFramebuffers(1, &f.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, f.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, f.color, 0);
    // With MSAA this framebuffer only receives the resolved colour, so it needs no depth buffer.
    if (s.samples <= 1) {
        glGenRenderbuffers(1, &f.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, f.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, f.depth);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) Log::Error("the frame target is incomplete");
    if (s.samples > 1) {
        glGenRenderbuffers(1, &f.msaaColor);
        glBindRenderbuffer(GL_RENDERBUFFER, f.msaaColor);
        // Same size and colour format as the resolve texture; GLES requires matching formats when
        // a blit resolves samples.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, s.samples, GL_RGBA8, w, h);
        glGenRenderbuffers(1, &f.msaaDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, f.msaaDepth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, s.samples, GL_DEPTH24_STENCIL8, w, h);
        glGenFramebuffers(1, &f.msaaFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, f.msaaFbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, f.msaaColor);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, f.msaaDepth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::Warning("multisampled frame target unavailable; drawing without MSAA");
            // Setting samples to 1 before calling again makes the second call skip this branch, so
            // it recurses once at most. The choice holds for later resizes too, until the next
            // Init.
            s.samples = 1;
            DeleteFrameTarget(f);
            EnsureFrameTarget(w, h);
        }
    }
}

void EnsureShadowMap(int size) {
    auto& sh = S().shadow;
    if (sh.tex && sh.size == size) return;
    if (sh.fbo) glDeleteFramebuffers(1, &sh.fbo);
    if (sh.tex) glDeleteTextures(1, &sh.tex);
    sh.size = size;
    glGenTextures(1, &sh.tex);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sh.tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    // Linear filtering together with compare mode lets the driver blend neighbouring depth
    // comparisons, which softens the shadow's edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &sh.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, sh.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, sh.tex, 0);
    GLenum none = GL_NONE;
    // There is no colour attachment, so drawing and reading colour are both turned off; desktop GL
    // 3.3 can otherwise call the framebuffer incomplete. glDrawBuffers takes a list, hence the
    // variable.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) Log::Error("the shadow map is incomplete");
}

}  // namespace

// ============================================================ [4] lights
namespace {

struct LightSet {
    int count = 0;
    uint32_t baked = 0;  // bit i: light i is in the bake, so baked surfaces leave it out
    // The packing the lit shaders receive. pos: direction towards a directional light with w = 0,
    // or the position with w = 1 for a point and 2 for a spot light. color: linear colour times
    // intensity, w = 1 / range. spot: forward direction, w = cosine of the outer half angle.
    // extra: x = cosine of the inner half angle, y = 1 for the light with the shadow map.
    Vec4 pos[MAX_LIGHTS], color[MAX_LIGHTS], spot[MAX_LIGHTS], extra[MAX_LIGHTS];
};

// Directional lights first, then the point and spot lights that reach the view, nearest first.
LightSet GatherLights(const Frustum& frustum, Vec3 eye) {
    std::vector<std::pair<float, Light*>> list;
    for (Light* l : Light::All()) {
        if (l->intensity <= 0) continue;
        if (l->type == LightType::Directional) {
            // Far below any real distance, so directional lights are the last to be dropped when
            // there are too many.
            list.emplace_back(-1e30f, l);
            continue;
        }
        Vec3 p = l->transform->position();
        float range = std::max(l->range, 1e-3f);
        if (!frustum.Intersects(p, range)) continue;
        // Sorted by distance to the edge of the light's reach, negative when the eye is inside it.
        // A light 10 m away with range 8 scores 2 and comes before one 4 m away with range 1,
        // which scores 3.
        list.emplace_back(glm::length(p - eye) - range, l);
    }
    std::stable_sort(list.begin(), list.end(), [](auto& a, auto& b) { return a.first < b.first; });
    LightSet set;
    for (auto& [key, l] : list) {
        if (set.count == MAX_LIGHTS) {
            static bool warned = false;
            if (!warned) Log::Warning("more than %d lights reach the view; the farthest are left out", MAX_LIGHTS);
            warned = true;
            break;
        }
        int i = set.count++;
        Vec3 fwd = l->transform->forward();
        float type = l->type == LightType::Directional ? 0.0f : l->type == LightType::Point ? 1.0f : 2.0f;
        set.pos[i] = type == 0 ? Vec4(-fwd, 0) : Vec4(l->transform->position(), type);
        set.color[i] = Vec4(ToLinear(l->color) * l->intensity, 1.0f / std::max(l->range, 1e-3f));
        // A spotAngle of 60 gives a half angle of 30 degrees, cosine 0.866. The inner angle below
        // is three quarters of it, 22.5 degrees, cosine 0.924, leaving a band between the two for
        // the falloff.
        float half = std::clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f * math::DEG2RAD;
        set.spot[i] = Vec4(fwd, std::cos(half));
        // Reads the shadow state, so RenderShadowMap has to run before any camera gathers its
        // lights.
        set.extra[i] = Vec4(std::cos(half * 0.75f), l == S().shadow.light && S().shadow.on ? 1.0f : 0.0f, 0, 0);
        if (SceneLightmap::IsBaked(*l)) set.baked |= 1u << i;
    }
    return set;
}

}  // namespace

// ============================================================ [5] shadow map
namespace {

// A submesh that runs past its part's indices (a model made in code): skipped, said once.
void LogBadSubmesh(MeshRenderer& r, const ModelPart& part) {
    static std::set<const ModelPart*> logged;
    if (logged.insert(&part).second)
        Log::Error("%s: part '%s' has a submesh past its %zu indices; skipped", r.transform->GetPath().c_str(),
                   part.name.c_str(), part.indices.size());
}

// Draws the casters as the light sees them, without culling. Each part is placed with the same
// PartOffset as in RenderCamera; if the two differed, shadows would come away from their objects.
void DrawDepth(Program& p, const Mat4& viewProj, int& drawCalls) {
    Uniform(p, "u_viewProj", viewProj);
    for (MeshRenderer* r : MeshRenderer::All()) {
        if (!r->castShadows || !r->model) continue;
        Mat4 world = r->transform->localToWorldMatrix();
        for (const ModelPart* part : r->DrawnParts()) {
            GpuMesh* mesh = MeshOf(*part);
            if (!mesh) continue;
            Uniform(p, "u_model", world * glm::translate(Mat4(1), r->PartOffset(*part)));
            glBindVertexArray(mesh->vao);
            for (auto& sm : part->submeshes) {
                // Added in 64 bits, because two large 32-bit values could wrap round and pass the
                // test. It is skipped quietly here; RenderCamera does the logging.
                if (static_cast<uint64_t>(sm.indexStart) + sm.indexCount > part->indices.size()) continue;
                auto mat = r->sharedMaterial(static_cast<int>(sm.materialIndex));
                if (mat && mat->transparent) continue;  // glass lets light through
                // With an element buffer bound, GL reads the pointer argument as a byte offset;
                // indices are 4 bytes, so submesh index 300 starts at byte 1200.
                glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(sm.indexCount), GL_UNSIGNED_INT,
                               reinterpret_cast<void*>(static_cast<uintptr_t>(sm.indexStart) * 4));
                drawCalls++;
            }
        }
    }
}

// What the shadow map depends on: the light and every caster's model, pose and materials.
// Rooms rarely move, so an unchanged signature keeps last frame's map.
uint64_t ShadowSignature(const Light& light, int size) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](uint64_t v) {
        // Each value is folded into the running hash, so the order of the renderers counts as
        // well; a changed order merely costs one redraw.
        h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    };
    mix(light.GetInstanceID());
    mix(light.transform->version());
    mix(static_cast<uint64_t>(light.type));
    // The floats go in as raw bits, so even the smallest change of angle or range counts. Colour
    // and intensity are left out, as depth does not depend on them.
    uint32_t bits[2];
    std::memcpy(&bits[0], &light.spotAngle, 4);
    std::memcpy(&bits[1], &light.range, 4);
    mix(bits[0] | (static_cast<uint64_t>(bits[1]) << 32));
    mix(static_cast<uint64_t>(size));
    for (MeshRenderer* r : MeshRenderer::All()) {
        if (!r->castShadows || !r->model) continue;
        mix(r->GetInstanceID());
        mix(r->transform->version());
        mix(reinterpret_cast<uintptr_t>(r->model.get()));
        mix(std::hash<std::string>()(r->part));
        for (int i = 0, n = r->materialCount(); i < n; i++) {
            auto m = r->sharedMaterial(i);
            // Objects are aligned, so the lowest bit of a material's address is free to carry the
            // transparent flag. Turning a material to glass therefore redraws the map even though
            // its address stays the same.
            mix(reinterpret_cast<uintptr_t>(m.get()) ^ (m && m->transparent ? 1 : 0));
        }
    }
    return h;
}

void RenderShadowMap() {
    auto& s = S();
    auto& sh = s.shadow;
    // Remembers the light only if last frame ended with a usable map. on is then cleared first, so
    // each early return below leaves the cameras without a shadow.
    const Light* previous = sh.on ? sh.light : nullptr;
    sh.on = false;
    sh.light = nullptr;
    for (Light* l : Light::All())
        if (l->shadows && l->type != LightType::Point && l->intensity > 0 && !SceneLightmap::IsBaked(*l)) {
            // The first light that fits gets the only map. Point lights are passed over because
            // one flat map cannot cover every direction, and baked lights because their shadows
            // are already in the bake.
            sh.light = l;
            break;
        }
    if (!sh.light) return;
    Program* p = GetProgram("shadow");
    if (!p) return;
    // A size in the options wins over the default, and the result is held to 256..8192: an option
    // of 100 gives 256.
    int size = std::clamp(s.options.shadowMapSize > 0 ? s.options.shadowMapSize : GetCaps().software ? 1024 : 2048, 256, 8192);
    uint64_t signature = ShadowSignature(*sh.light, size);
    // The texture and matrix from last frame are still right, so turning the map on again is
    // enough.
    if (previous == sh.light && signature == sh.signature && sh.tex) {
        sh.on = true;
        return;
    }
    sh.signature = signature;

    Mat4 view = ViewOf(*sh.light->transform), proj;
    if (sh.light->type == LightType::Spot) {
        // One square map spans the full cone, from 5 cm to the light's range. The angle stops at
        // 170 degrees, since a perspective projection breaks down towards 180.
        proj = glm::perspective(std::clamp(sh.light->spotAngle, 1.0f, 170.0f) * math::DEG2RAD, 1.0f, 0.05f,
                                std::max(sh.light->range, 0.1f));
    } else {
        // A directional light covers every caster: rooms are small enough for one map.
        bool any = false;
        Vec3 lo(0), hi(0);
        for (MeshRenderer* r : MeshRenderer::All()) {
            Vec3 a, b;
            if (!r->castShadows || !r->WorldBounds(a, b)) continue;
            lo = any ? glm::min(lo, a) : a;
            hi = any ? glm::max(hi, b) : b;
            any = true;
        }
        if (!any) {
            // Nothing was drawn for the signature stored above, so it is withdrawn.
            sh.signature = 0;
            return;
        }
        Vec3 c = (lo + hi) * 0.5f;
        // Half the diagonal of the casters' box: a sphere that holds the box whichever way the
        // light turns, with 10 cm to spare so that a tiny scene does not give an empty volume.
        float radius = glm::length(hi - lo) * 0.5f + 0.1f;
        Vec3 fwd = sh.light->transform->forward();
        Mat4 rot = glm::mat4_cast(sh.light->transform->rotation());
        // The eye stands two radii back, so the sphere lies between 1 and 3 radii away, inside the
        // planes at 0.5 and 3.5. With a radius of 4 m the casters span 4 to 12 m and the planes
        // stand at 2 and 14 m.
        Vec3 eye = c - fwd * (radius * 2);
        view = glm::scale(Mat4(1), Vec3(1, 1, -1)) * glm::inverse(glm::translate(Mat4(1), eye) * rot);
        proj = glm::ortho(-radius, radius, -radius, radius, radius * 0.5f, radius * 3.5f);
    }
    EnsureShadowMap(size);
    glBindFramebuffer(GL_FRAMEBUFFER, sh.fbo);
    glViewport(0, 0, sh.size, sh.size);
    // glClear obeys both the scissor and the depth mask, so both are set before the map is
    // cleared.
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_CULL_FACE);  // thin walls cast from both sides
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes stored depths slightly away from the light, so that a lit surface does not shadow
    // itself in stripes through rounding.
    glPolygonOffset(1.5f, 3.0f);
    glUseProgram(p->id);
    Mat4 vp = proj * view;
    DrawDepth(*p, vp, s.stats.drawCalls);
    glDisable(GL_POLYGON_OFFSET_FILL);
    // Clip space runs from -1 to 1, but texture coordinates and stored depth run from 0 to 1: -1
    // becomes 0, 0 becomes 0.5 and 1 stays 1.
    Mat4 bias = glm::translate(Mat4(1), Vec3(0.5f)) * glm::scale(Mat4(1), Vec3(0.5f));
    sh.matrix = bias * vp;
    sh.on = true;
}

}  // namespace

// ============================================================ [6] cameras and draws
namespace {

// One draw of one submesh, or of one particle set. RenderCamera fills the members up to
// transparent by position, so their order must not change without changing that initialiser. A
// particle item has only particles, distance and transparent set; its renderer, part and material
// are null.
struct DrawItem {
    MeshRenderer* renderer;
    uint32_t lights;  // mask into the pass's lights
    const ModelPart* part;
    const ModelSubMesh* sub;
    Material* material;
    Program* program;
    Mat4 world;
    float distance;
    bool transparent;
    const ParticleDraw* particles = nullptr;  // set: this item draws a particle system instead
    int lightMode = 0;                    // 0 real time, 1 lightmap, 2 probes (lighting.glsl)
    const LightmapEntry* baked = nullptr; // with lightMode 1
    Vec3 sh[4] = {};                      // with lightMode 2
};

struct PassInfo {
    Mat4 viewProj;
    Vec3 eye;
    LightSet lights;
    Vec3 ambient, fogColor;
    Vec3 envSky, envHorizon, envGround;
    float fogDensity = 0;
};

void SetPassUniforms(Program& p, const PassInfo& pass) {
    // Sends what stays the same for one camera. It is run on a program's first use in the pass,
    // found by comparing stamps, and p must already be in use.
    auto& s = S();
    Uniform(p, "u_viewProj", pass.viewProj);
    Uniform(p, "u_cameraPos", pass.eye);
    Uniform(p, "u_ambient", pass.ambient);
    Uniform(p, "u_envSky", pass.envSky);
    Uniform(p, "u_envHorizon", pass.envHorizon);
    Uniform(p, "u_envGround", pass.envGround);
    Uniform(p, "u_fogColor", pass.fogColor);
    Uniform(p, "u_fogDensity", pass.fogDensity);
    Uniform(p, "u_shadowOn", s.shadow.on ? 1 : 0);
    Uniform(p, "u_shadowMatrix", s.shadow.matrix);
    Uniform(p, "u_time", Time::time());
    const LightmapSet* set = s.lightmapSet;
    static const ColorGrade neutral;
    // Without a bake the neutral grade is sent, and the third value of u_grade, 0 instead of 1,
    // tells the shader that no set is active.
    const ColorGrade& g = set ? set->grade : neutral;
    Uniform(p, "u_exposure", g.exposure);
    Uniform(p, "u_grade", Vec4(g.saturation, g.contrast, set ? 1.0f : 0.0f, 0));
    Uniform(p, "u_gradeTint", g.tint);
    p.frameStamp = s.passStamp;
    // Real masks use 16 bits at most, so all ones can match none of them and the first SetLights
    // of the pass sends its lights.
    p.lightMask = ~0u;  // none sent yet in this pass
}

// Sends the pass's lights picked by `mask` (bit i = light i), unless the program has them.
void SetLights(Program& p, const LightSet& all, uint32_t mask) {
    if (p.lightMask == mask) return;
    p.lightMask = mask;
    // Packs the chosen lights to the front of the arrays. A mask of binary 1010 puts lights 1 and
    // 3 into slots 0 and 1 and sends a count of 2.
    LightSet set;
    for (int i = 0; i < all.count; i++) {
        if (!(mask & (1u << i))) continue;
        int k = set.count++;
        set.pos[k] = all.pos[i];
        set.color[k] = all.color[i];
        set.spot[k] = all.spot[i];
        set.extra[k] = all.extra[i];
    }
    Uniform(p, "u_lightCount", set.count);
    if (set.count == 0) return;
    GLint l;
    if ((l = p.Loc("u_lightPos")) >= 0) glUniform4fv(l, set.count, &set.pos[0][0]);
    if ((l = p.Loc("u_lightColor")) >= 0) glUniform4fv(l, set.count, &set.color[0][0]);
    if ((l = p.Loc("u_lightSpot")) >= 0) glUniform4fv(l, set.count, &set.spot[0][0]);
    if ((l = p.Loc("u_lightExtra")) >= 0) glUniform4fv(l, set.count, &set.extra[0][0]);
}

// The lights that can reach a box: directional ones always, the others when their range does.
uint32_t LightsReaching(const LightSet& all, Vec3 lo, Vec3 hi) {
    uint32_t mask = 0;
    for (int i = 0; i < all.count; i++) {
        // w holds the light type, 0 for directional; comparing with 0.5 avoids testing a float for
        // equality.
        if (all.pos[i].w < 0.5f) {
            mask |= 1u << i;
            continue;
        }
        Vec3 c(all.pos[i]);
        // The point of the box nearest to the light, which is the light's own position when it is
        // inside. With the light at x = 0 and a box from x = 3 to 5, the distance is 3, so a range
        // of 2.5 leaves it out. Squares are compared to spare the root.
        Vec3 nearest = glm::clamp(c, lo, hi);
        float range = 1.0f / all.color[i].w;
        if (glm::dot(nearest - c, nearest - c) <= range * range) mask |= 1u << i;
    }
    return mask;
}

std::shared_ptr<Texture> DefaultTexture(const std::string& name) {
    if (name == "black") return S().black;
    if (name == "clear") return S().clear;
    return S().white;
}

void SetMaterialUniforms(Program& p, const Material& m, Color tint) {
    // The tint multiplies the colour while both are sRGB, and the product is then decoded: 0.5
    // times 0.5 is 0.25, about 0.051 linear. Decoding each first would give about 0.046, a
    // slightly darker result.
    Vec3 c = ToLinear(Color(m.color.r * tint.r, m.color.g * tint.g, m.color.b * tint.b));
    Uniform(p, "u_color", Vec4(c, m.color.a * tint.a));
    Uniform(p, "u_emissive", ToLinear(m.emissive));
    Uniform(p, "u_roughness", m.roughness);
    Uniform(p, "u_metallic", m.metallic);
    Uniform(p, "u_texST", Vec4(m.tiling, m.offset));
    Texture& main = m.mainTexture ? *m.mainTexture : *S().white;
    BindTexture(main, UNIT_MAIN);
    // Counts units exactly as GetProgram did: a property without a location is skipped and takes
    // no unit.
    int unit = UNIT_PROPS;
    for (size_t i = 0; i < p.properties.size(); i++) {
        const ShaderProperty& prop = p.properties[i];
        GLint loc = p.propertyLocations[i];
        if (loc < 0) continue;
        switch (prop.kind) {
        case ShaderProperty::Kind::Float:
            glUniform1f(loc, m.GetFloat(prop.name, prop.defaultFloat));
            break;
        case ShaderProperty::Kind::Color: {
            Color d = Color::FromVec4(prop.defaultColor);
            Color v = m.GetColor(prop.name, d);
            Vec3 lin = ToLinear(v);
            glUniform4f(loc, lin.x, lin.y, lin.z, v.a);
            break;
        }
        case ShaderProperty::Kind::Texture: {
            auto t = m.GetTexture(prop.name);
            // An unset texture falls back to the plain one the shader declares, so the sampler
            // does not keep the previous material's picture.
            if (!t) t = DefaultTexture(prop.defaultTexture);
            BindTexture(*t, unit++);
            break;
        }
        }
    }
}

// What the last draw of a pass left bound, so neighbours that share it skip the GL calls
// (each one costs llvmpipe a state check on the main thread).
struct DrawCache {
    Program* program = nullptr;
    const Material* material = nullptr;  // whose uniforms and textures `program` holds
    // The -1 values here and below match no real state, so the first draw of a pass sets
    // everything itself. Each camera starts a fresh cache, since the shadow, UI and bloom passes
    // change GL state without telling it.
    Color tint{-1, -1, -1, -1};
    int cull = -1;  // 0 off, 1 clockwise front faces, 2 counter-clockwise
    int blend = -1;  // 0 alpha, 1 additive (blended items only)
};

void SetBlend(DrawCache& cache, bool additive) {
    int b = additive ? 1 : 0;
    if (cache.blend == b) return;
    // Additive particles leave the target's alpha as it was. The ordinary blend accumulates
    // coverage instead: alpha 0.5 over 0.5 gives 0.75, which matters when a camera's picture is
    // shown in the UI.
    if (additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    cache.blend = b;
}

// One system's quads, far to near, in one draw from a stream buffer shared by all systems.
void DrawParticles(const ParticleDraw& ps, const PassInfo& pass, const Mat4& view, DrawCache& cache) {
    auto& s = S();
    Program* p = GetProgram("particle");
    if (!p) return;
    s.fxVertices.clear();
    Mat4 camToWorld = glm::inverse(view);
    // The first two columns of the camera's world matrix are its right and up axes; the z flip in
    // the view touches only the third.
    Vec3 right = glm::normalize(Vec3(camToWorld[0])), up = glm::normalize(Vec3(camToWorld[1]));
    int quads = ps.BuildBillboards(pass.eye, right, up, s.fxVertices);
    if (quads == 0) return;
    if (cache.program != p) {
        glUseProgram(p->id);
        cache.program = p;
        // The remembered material uniforms belong to the program that was bound before, so the
        // next mesh must send its own again.
        cache.material = nullptr;
    }
    if (p->frameStamp != s.passStamp) SetPassUniforms(*p, pass);
    bool additive = ps.DrawAdditive();
    Uniform(*p, "u_additive", additive ? 1 : 0);
    Texture* texture = ps.DrawTexture();
    Uniform(*p, "u_hasTex", texture ? 1 : 0);
    if (texture) BindTexture(*texture, UNIT_MAIN);
    SetBlend(cache, additive);
    if (cache.cull != 0) {
        glDisable(GL_CULL_FACE);
        cache.cull = 0;
    }
    glBindVertexArray(s.fxVao);
    if (s.fxQuads < static_cast<size_t>(quads)) {
        // Grows to at least double, so a slowly rising count does not rebuild the buffer every
        // frame: holding 100 and needing 120 makes 200, needing 500 makes 500.
        s.fxQuads = std::max<size_t>(static_cast<size_t>(quads), s.fxQuads * 2);
        std::vector<uint32_t> idx;
        idx.reserve(s.fxQuads * 6);
        // The index pattern depends only on the quad's number, so the buffer serves every system
        // and is rebuilt just to grow. Quad 1 gets 4 5 6 and 4 6 7.
        for (uint32_t q = 0; q < s.fxQuads; q++)
            for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) idx.push_back(q * 4 + k);
        // The element buffer binding is stored in the bound vertex array, so fxVao has to be bound
        // before this.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.fxEbo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 4), idx.data(), GL_STATIC_DRAW);
    }
    glBindBuffer(GL_ARRAY_BUFFER, s.fxVbo);
    // Giving the buffer new storage each time lets a draw still waiting on the GPU keep the data
    // of the previous system.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.fxVertices.size() * sizeof(ParticleVertex)),
                 s.fxVertices.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, quads * 6, GL_UNSIGNED_INT, nullptr);
    s.stats.drawCalls++;
    s.stats.triangles += quads * 2;
    s.stats.particles += quads;
}

// The entry a renderer's part was baked as, while it stands where it was baked.
const LightmapEntry* BakedEntry(MeshRenderer& r, const ModelPart& part, const Mat4& world) {
    auto& s = S();
    auto key = std::make_pair(r.GetInstanceID(), &part);
    auto it = s.lightmapEntries.find(key);
    if (it == s.lightmapEntries.end())
        it = s.lightmapEntries.emplace(key, SceneLightmap::EntryFor(r, part.name, static_cast<uint32_t>(part.vertices.size()), world)).first;
    const LightmapEntry* e = it->second;
    // The lookup is cached but the pose is tested on every call, so a part that has moved loses
    // its lightmap at once without losing its entry.
    return e && SceneLightmap::StillBaked(*e, world) ? e : nullptr;
}

// The vertex array of a baked part: the model's own buffers and its lightmap uv (attribute 3).
GLuint LightmapVao(const LightmapEntry& e, const GpuMesh& mesh) {
    auto& s = S();
    LightmapMesh& m = s.lightmapMeshes[&e];
    // Good as long as the model still uses the buffer this array was made over; otherwise the
    // attributes are set again below, keeping the same uv buffer.
    if (m.vao && m.modelVbo == mesh.vbo) return m.vao;
    if (!m.vbo) {
        glGenBuffers(1, &m.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(e.uv.size() * sizeof(Vec2)), e.uv.data(), GL_STATIC_DRAW);
    }
    if (!m.vao) glGenVertexArrays(1, &m.vao);
    m.modelVbo = mesh.vbo;
    glBindVertexArray(m.vao);
    // glVertexAttribPointer records whichever array buffer is bound at the time, so the model's
    // buffer is bound for attributes 0 to 2 and the uv buffer for attribute 3.
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
    constexpr GLsizei stride = sizeof(ModelVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ModelVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ModelVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ModelVertex, uv)));
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(Vec2), nullptr);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ebo);
    return m.vao;
}

// Issues one mesh draw, sending only what differs from the previous one. The order matters: the
// program is bound first, because every uniform below goes to the program in use.
void Draw(const DrawItem& d, const PassInfo& pass, DrawCache& cache) {
    auto& s = S();
    GpuMesh* mesh = MeshOf(*d.part);
    if (!mesh) return;
    if (cache.program != d.program) {
        glUseProgram(d.program->id);
        cache.program = d.program;
        cache.material = nullptr;
    }
    if (d.program->frameStamp != s.passStamp) SetPassUniforms(*d.program, pass);
    // Baked surfaces take the baked lights from the bake; the loop keeps only the others.
    SetLights(*d.program, pass.lights, d.lightMode != 0 ? d.lights & ~pass.lights.baked : d.lights);
    Uniform(*d.program, "u_lightMode", d.lightMode);
    if (d.lightMode == 2) {
        GLint l = d.program->Loc("u_sh");
        // Four vec3 coefficients, sampled once for the renderer in RenderCamera.
        if (l >= 0) glUniform3fv(l, 4, &d.sh[0][0]);
    }
    Uniform(*d.program, "u_model", d.world);
    // Normals need the inverse transpose to stay perpendicular under uneven scale: stretching x by
    // 2 must halve the normal's x. The shader is left to bring them back to unit length.
    Uniform(*d.program, "u_normalMatrix", Mat3(glm::transpose(glm::inverse(Mat3(d.world)))));
    Uniform(*d.program, "u_transparent", d.transparent ? 1 : 0);
    Color tint = d.renderer->color;
    if (d.transparent) SetBlend(cache, d.material->additive);
    // The tint comes from the renderer, not the material, so two renderers sharing a material can
    // still need different uniforms.
    if (cache.material != d.material || cache.tint != tint) {
        SetMaterialUniforms(*d.program, *d.material, tint);
        cache.material = d.material;
        cache.tint = tint;
    }
    // A mirroring transform turns the winding over.
    int cull = d.material->doubleSided ? 0 : glm::determinant(Mat3(d.world)) < 0 ? 2 : 1;
    if (cull != cache.cull) {
        if (cull == 0) {
            glDisable(GL_CULL_FACE);
        } else {
            // Culling is enabled only when it was off or unknown; going between the two windings
            // changes just the front face.
            if (cache.cull <= 0) glEnable(GL_CULL_FACE);
            glFrontFace(cull == 2 ? GL_CCW : GL_CW);
        }
        cache.cull = cull;
    }
    // The lightmap array adds the second uv set over the same vertices and indices, so the draw
    // call below is the same either way.
    glBindVertexArray(d.baked ? LightmapVao(*d.baked, *mesh) : mesh->vao);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(d.sub->indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(d.sub->indexStart) * 4));
    s.stats.drawCalls++;
    s.stats.triangles += static_cast<int>(d.sub->indexCount / 3);
}

void RenderCamera(Camera& cam, int frameW, int frameH) {
    auto& s = S();
    // Makes every program's stamp stale, so each receives this camera's matrices and lights at its
    // first use.
    s.passStamp++;
    int fullW = frameW, fullH = frameH;
    if (cam.targetTexture) {
        GpuTarget* t = TargetOf(*cam.targetTexture);
        glBindFramebuffer(GL_FRAMEBUFFER, t->fbo);
        fullW = t->width;
        fullH = t->height;
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, s.frame.DrawFbo());
    }
    // The camera's rect is in fractions of the target. On 1920x1080 a rect of (0.5, 0, 0.5, 1)
    // becomes x = 960, w = 960 and h = 1080. Width and height are held to at least one pixel and
    // to what is left beyond x and y.
    int x = static_cast<int>(std::lround(std::clamp(cam.rect.x, 0.0f, 1.0f) * static_cast<float>(fullW)));
    int y = static_cast<int>(std::lround(std::clamp(cam.rect.y, 0.0f, 1.0f) * static_cast<float>(fullH)));
    int w = std::clamp(static_cast<int>(std::lround(cam.rect.z * static_cast<float>(fullW))), 1, std::max(1, fullW - x));
    int h = std::clamp(static_cast<int>(std::lround(cam.rect.w * static_cast<float>(fullH))), 1, std::max(1, fullH - y));
    glViewport(x, y, w, h);
    // The viewport does not limit glClear but the scissor does, so a camera that covers half the
    // screen clears only its half.
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    GLbitfield clear = 0;
    if (cam.clearFlags == CameraClearFlags::SolidColor || cam.clearFlags == CameraClearFlags::Skybox) {
        // The picture holds sRGB values, so the authored colour is cleared as it is.
        glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b, cam.backgroundColor.a);
        clear |= GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
    } else if (cam.clearFlags == CameraClearFlags::Depth) {
        // Clearing depth alone draws this camera over the picture of the earlier ones. With the
        // remaining flags nothing is cleared.
        clear |= GL_DEPTH_BUFFER_BIT;
    }
    if (clear) glClear(clear);

    PassInfo pass;
    Mat4 view = cam.WorldToCameraMatrix();
    pass.viewProj = cam.ProjectionMatrix() * view;
    pass.eye = cam.transform->position();
    Frustum frustum(pass.viewProj);
    pass.lights = GatherLights(frustum, pass.eye);
    // The largest count of any camera, not a sum, since the cameras usually see the same lights.
    s.stats.lights = std::max(s.stats.lights, pass.lights.count);
    RenderSettings* rs = RenderSettings::Active();
    static const RenderSettings defaults;
    const RenderSettings& settings = rs ? *rs : defaults;
    pass.ambient = ToLinear(settings.ambientLight);
    pass.fogColor = ToLinear(settings.fogColor);
    pass.fogDensity = std::max(settings.fogDensity, 0.0f);
    pass.envSky = ToLinear(settings.Sky());
    pass.envHorizon = ToLinear(settings.Horizon());
    pass.envGround = ToLinear(settings.Ground());

    std::vector<DrawItem> items;
    Vec3 camFwd = cam.transform->forward();
    for (MeshRenderer* r : MeshRenderer::All()) {
        // The & 31 keeps the shift inside the 32-bit mask.
        if (!r->model || !((cam.cullingMask >> (r->gameObject->layer & 31)) & 1)) continue;
        Vec3 lo, hi;
        if (!r->WorldBounds(lo, hi)) continue;
        if (!frustum.Intersects(lo, hi)) {
            s.stats.culled++;
            continue;
        }
        Mat4 world = r->transform->localToWorldMatrix();
        // Distance along the viewing direction to the middle of the renderer's box, shared by all
        // its parts and submeshes.
        float dist = glm::dot((lo + hi) * 0.5f - pass.eye, camFwd);
        // A small tolerance, so that an alpha a rounding step below 1 does not turn an opaque
        // object into a blended one.
        bool tintBlends = r->color.a < 0.999f;
        uint32_t lights = LightsReaching(pass.lights, lo, hi);
        // What moves (or was never baked) takes the probes at its middle, inside the grid.
        const LightmapSet* set = s.lightmapSet;
        // The probes are sampled for the first part that needs them and reused for the rest, as
        // all use the same point.
        bool probed = false;
        Vec3 sh[4] = {};
        for (const ModelPart* part : r->DrawnParts()) {
            Mat4 partWorld = world * glm::translate(Mat4(1), r->PartOffset(*part));
            const LightmapEntry* baked = set ? BakedEntry(*r, *part, partWorld) : nullptr;
            int lightMode = baked ? 1 : 0;
            if (!baked && set && set->probes.Contains((lo + hi) * 0.5f, 1.0f)) {
                if (!probed) set->probes.Sample((lo + hi) * 0.5f, sh);
                probed = true;
                lightMode = 2;
            }
            for (const ModelSubMesh& sm : part->submeshes) {
                if (sm.indexCount == 0) continue;
                // Indices past the end would make the GPU read outside the element buffer.
                if (static_cast<uint64_t>(sm.indexStart) + sm.indexCount > part->indices.size()) {
                    LogBadSubmesh(*r, *part);
                    continue;
                }
                std::shared_ptr<Material> mat = r->sharedMaterial(static_cast<int>(sm.materialIndex));
                Material* m = mat ? mat.get() : s.defaultMaterial.get();
                Program* prog = ProgramFor(*m);
                if (!prog) continue;
                bool transparent = m->transparent || tintBlends || m->color.a < 0.999f;
                DrawItem item{r, lights, part, &sm, m, prog, partWorld, dist, transparent};
                item.lightMode = lightMode;
                item.baked = lightMode == 1 ? baked : nullptr;
                if (lightMode == 2) std::copy(sh, sh + 4, item.sh);
                items.push_back(item);
            }
        }
    }
    for (const ParticleDraw* ps : ParticleDraw::Shown()) {
        if (!((cam.cullingMask >> (ps->DrawLayer() & 31)) & 1)) continue;
        Vec3 lo, hi;
        if (!ps->WorldBounds(lo, hi)) continue;
        if (!frustum.Intersects(lo, hi)) {
            s.stats.culled++;
            continue;
        }
        // Value-initialised, so the mesh pointers are null; the draw loop must test particles
        // before it treats an item as a mesh.
        DrawItem d{};
        d.particles = ps;
        d.distance = glm::dot((lo + hi) * 0.5f - pass.eye, camFwd);
        d.transparent = true;
        items.push_back(d);
    }
    // Opaque front to back (less overdraw), then blended back to front.
    auto mid = std::stable_partition(items.begin(), items.end(), [](const DrawItem& d) { return !d.transparent; });
    // Stable sorting keeps submeshes of one renderer, which share a distance, in their own order,
    // so blended ones do not swap from frame to frame.
    std::stable_sort(items.begin(), mid, [](const DrawItem& a, const DrawItem& b) { return a.distance < b.distance; });
    std::stable_sort(mid, items.end(), [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glCullFace(GL_BACK);
    glActiveTexture(GL_TEXTURE0 + UNIT_SHADOW);
    glBindTexture(GL_TEXTURE_2D, s.shadow.on ? s.shadow.tex : s.dummyShadow);
    BindTexture(s.lightmapAtlas ? *s.lightmapAtlas : *s.black, UNIT_LIGHTMAP);
    DrawCache cache;
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    for (auto it = items.begin(); it != mid; ++it) Draw(*it, pass, cache);
    if (mid != items.end()) {
        glEnable(GL_BLEND);
        // Blended surfaces are still hidden by opaque ones but do not write depth, so one pane of
        // glass does not cut out what is drawn after it.
        glDepthMask(GL_FALSE);
        for (auto it = mid; it != items.end(); ++it) {
            if (it->particles) DrawParticles(*it->particles, pass, view, cache);
            else Draw(*it, pass, cache);
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    // Unbound so that a later element buffer binding cannot change the array last used here.
    glBindVertexArray(0);
    s.stats.cameras++;
}

}  // namespace

// ============================================================ [7] UI
namespace {

void RenderUi(int w, int h) {
    auto& s = S();
    const UiDrawListProvider& provider = GetUiDrawListProvider();
    if (!provider) return;
    UiDrawList& list = s.uiList;
    list.Clear();
    // Asked for after the cameras have drawn, so pictures shown through a renderTexture are this
    // frame's. The list is kept between frames and Clear keeps its capacity.
    provider(list);
    if (list.cmds.empty() || list.vertices.empty()) return;
    uint32_t vcount = static_cast<uint32_t>(list.vertices.size());
    // An index past the vertices would make the GPU read outside the buffer, so one bad index
    // drops the whole UI for the frame. The error is logged once per Init.
    for (uint32_t i : list.indices)
        if (i >= vcount) {
            if (!s.uiIndexErrorLogged) Log::Error("the UI draw list has an index past its vertices; UI not drawn");
            s.uiIndexErrorLogged = true;
            return;
        }
    Program* p = GetProgram("ui");
    if (!p) return;
    glBindFramebuffer(GL_FRAMEBUFFER, s.frame.DrawFbo());
    glViewport(0, 0, w, h);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(p->id);
    Uniform(*p, "u_screenSize", Vec2(static_cast<float>(w), static_cast<float>(h)));
    glBindVertexArray(s.uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.uiVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(UiVertex)), list.vertices.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.uiEbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices.size() * 4), list.indices.data(), GL_STREAM_DRAW);
    for (const UiDrawCmd& cmd : list.cmds) {
        if (cmd.indexCount == 0) continue;
        if (static_cast<uint64_t>(cmd.firstIndex) + cmd.indexCount > list.indices.size()) {
            if (!s.uiIndexErrorLogged) Log::Error("a UI draw command runs past the index list; skipped");
            s.uiIndexErrorLogged = true;
            continue;
        }
        if (cmd.renderTexture) {
            GpuTarget* t = TargetOf(*cmd.renderTexture);
            glBindFramebuffer(GL_FRAMEBUFFER, s.frame.DrawFbo());  // TargetOf may have bound its own
            glViewport(0, 0, w, h);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, t->color);
            // GL keeps a rendered picture's bottom row first, while UI uv has v = 0 at the top, so
            // v is turned over. Textures loaded from images already have their top row first.
            Uniform(*p, "u_flipV", 1);
            Uniform(*p, "u_srgbTex", 0);
        } else {
            // With a plain white texture the vertex colour shows as it is, so commands without a
            // texture need no shader of their own.
            Texture& tex = cmd.texture ? *cmd.texture : *Texture::White();
            BindTexture(tex, 0);
            Uniform(*p, "u_flipV", 0);
            Uniform(*p, "u_srgbTex", tex.srgb ? 1 : 0);
        }
        // clipMax is past the end: (10, 10) to (110, 60) gives a 100x50 scissor. Equal corners
        // clip everything away, while the default clipMax of -1 lies below clipMin and means no
        // clip. Scissor and UI pixels both count from the bottom left.
        if (cmd.clipMax.x >= cmd.clipMin.x && cmd.clipMax.y >= cmd.clipMin.y) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(cmd.clipMin.x, cmd.clipMin.y, cmd.clipMax.x - cmd.clipMin.x, cmd.clipMax.y - cmd.clipMin.y);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(cmd.firstIndex) * 4));
        s.stats.drawCalls++;
        s.stats.triangles += static_cast<int>(cmd.indexCount / 3);
    }
    // Left on, the last clip rectangle would also cut the resolve blit, which obeys the scissor.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

}  // namespace

// ============================================================ [8] baked light, bloom
namespace {

// Both maps point into the bake and must be emptied together. The GL objects are deleted directly,
// so this needs the context current.
void DropLightmapMeshes() {
    auto& s = S();
    for (auto& [e, m] : s.lightmapMeshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
    }
    s.lightmapMeshes.clear();
    s.lightmapEntries.clear();
}

// Follows the active scene: its bake is loaded when it activates, and dropped (the scene lit in
// real time) when its atlas is missing or not the size the set was baked at, or when a light
// the bake holds goes off.
void FollowSceneLightmap() {
    auto& s = S();
    std::string scene = SceneManager::GetActiveSceneName();
    if (scene != s.lightmapScene) {
        // Remembered before loading, so a scene whose bake is missing or rejected is not tried
        // again every frame.
        s.lightmapScene = scene;
        s.lightmapAtlas.reset();
        SceneLightmap::OnSceneLoaded(scene);
        if (const LightmapSet* set = SceneLightmap::Active()) {
            auto atlas = Resources::Load<Texture>(SceneLightmap::AtlasPath());
            // The baked uvs are laid out for the set's own size, so an atlas of other dimensions
            // is not trusted to match them.
            if (!atlas || atlas->width != set->width || atlas->height != set->height) {
                Log::Error("%s: the lightmap atlas is missing or not %dx%d; scene '%s' is lit in real time",
                           SceneLightmap::AtlasPath().c_str(), set->width, set->height, scene.c_str());
                SceneLightmap::Clear();
                s.lightmapScene = scene;
            } else {
                // These settings have to be in place before the atlas is first bound and uploaded.
                // Mip levels would mix the light of neighbouring, unrelated surfaces, and wrapping
                // would do the same at the borders.
                atlas->srgb = false;  // irradiance as RGBM, not colour
                atlas->mipmaps = false;
                atlas->wrap = TextureWrap::Clamp;
                atlas->filter = TextureFilter::Linear;
                s.lightmapAtlas = atlas;
            }
        }
    }
    // May drop the set, so the active one is read again afterwards.
    SceneLightmap::CheckLights();
    const LightmapSet* now = SceneLightmap::Active();
    if (now != s.lightmapSet) DropLightmapMeshes();  // what was looked up points into the old set
    s.lightmapSet = now;
    if (!now) s.lightmapAtlas.reset();
}

void EnsureBloomTargets(int w, int h) {
    auto& b = S().bloom;
    if (b.tex[0] && b.width == w && b.height == h) return;
    for (int i = 0; i < 2; i++) {
        // Names are made once; a resize only gives the same textures new storage.
        if (!b.tex[i]) glGenTextures(1, &b.tex[i]);
        if (!b.fbo[i]) glGenFramebuffers(1, &b.fbo[i]);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, b.tex[i]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindFramebuffer(GL_FRAMEBUFFER, b.fbo[i]);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, b.tex[i], 0);
    }
    b.width = w;
    b.height = h;
}

// The glow: the bright parts of the room at a quarter size, blurred twice, added back before
// the interface is drawn. Runs only where a level sets a strength.
void RenderBloom(int width, int height) {
    auto& s = S();
    // The strength comes from the bake's grade, so a scene without a bake has no glow whatever the
    // options say.
    float strength = s.lightmapSet ? s.lightmapSet->grade.bloom : 0.0f;
    bool on = s.options.bloom > 0 || (s.options.bloom < 0 && !GetCaps().software);
    if (strength <= 0 || !on) return;
    Program* p = GetProgram("bloom");
    if (!p) return;
    // A multisampled renderbuffer cannot be sampled as a texture, so the picture so far is
    // resolved first. RenderFrame resolves again later, when the glow and the UI are in it.
    if (s.frame.msaaFbo) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, s.frame.msaaFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, s.frame.fbo);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    // 1920x1080 gives 480x270; a frame under 4 pixels wide would give 0 and is held to 1.
    int bw = std::max(1, width / 4), bh = std::max(1, height / 4);
    EnsureBloomTargets(bw, bh);
    auto& b = s.bloom;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glUseProgram(p->id);
    // A core profile refuses to draw without a vertex array bound; any would do for a draw of
    // three vertices with nothing uploaded.
    glBindVertexArray(s.uiVao);
    glActiveTexture(GL_TEXTURE0 + UNIT_MAIN);
    // Draws one triangle over the target. passKind 0 picks the bright parts, 1 blurs along dir and
    // 2 adds the result; dir is the size of one step in the source's texture coordinates.
    auto pass = [&](GLuint target, GLuint source, int passKind, Vec2 dir, int w, int h) {
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        glViewport(0, 0, w, h);
        glBindTexture(GL_TEXTURE_2D, source);
        Uniform(*p, "u_pass", passKind);
        Uniform(*p, "u_dir", dir);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        s.stats.drawCalls++;
    };
    Uniform(*p, "u_threshold", 0.85f);
    Uniform(*p, "u_strength", strength);
    pass(b.fbo[0], s.frame.color, 0, Vec2(1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height)), bw, bh);
    // Blurs sideways from target 0 into 1, then upwards from 1 back into 0. Two one-way blurs cost
    // far fewer samples than one square blur, and neither reads the texture it writes, which GL
    // leaves undefined.
    pass(b.fbo[1], b.tex[0], 1, Vec2(1.0f / static_cast<float>(bw), 0), bw, bh);
    pass(b.fbo[0], b.tex[1], 1, Vec2(0, 1.0f / static_cast<float>(bh)), bw, bh);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ONE, GL_ONE);
    // Goes into the target the UI will be drawn on, so that the UI lies over the glow and the
    // final resolve includes both.
    pass(s.frame.DrawFbo(), b.tex[0], 2, Vec2(0), width, height);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

}  // namespace

// ============================================================ [9] frame, present, read back
void Renderer::RenderFrame(int width, int height) {
    auto& s = S();
    if (!s.ready) return;
    // A minimised window can report a size of 0, which GL cannot make a usable target from.
    width = std::max(width, 1);
    height = std::max(height, 1);
    DeletePending();
    s.stats = {};
    EnsureFrameTarget(width, height);

    // Nothing but the cameras' clears shows where no camera draws: start from black.
    glBindFramebuffer(GL_FRAMEBUFFER, s.frame.DrawFbo());
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // The order is fixed by what each step reads: the shadow pass asks which lights are baked, the
    // cameras ask which light has the shadow map, bloom needs the finished room, and the UI must
    // not glow.
    FollowSceneLightmap();
    RenderShadowMap();
    for (Camera* cam : Camera::allCameras()) RenderCamera(*cam, width, height);
    // RenderCamera leaves its scissor on, and the blits and full-screen passes that follow would
    // be cut to the last camera's rectangle.
    glDisable(GL_SCISSOR_TEST);
    RenderBloom(width, height);
    RenderUi(width, height);

    // Overwrites the resolved texture with the finished picture. Without MSAA everything was drawn
    // there directly.
    if (s.frame.msaaFbo) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, s.frame.msaaFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, s.frame.fbo);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    CheckErrors("RenderFrame");
    s.haveFrame = true;
}

void Renderer::Present(int dw, int dh) {
    auto& s = S();
    if (!s.ready || !s.haveFrame) return;
    glDisable(GL_SCISSOR_TEST);
    bool same = dw == s.frame.width && dh == s.frame.height;
    if (Program* p = GetProgram("present")) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, dw, dh);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glUseProgram(p->id);
        glActiveTexture(GL_TEXTURE0 + UNIT_MAIN);
        glBindTexture(GL_TEXTURE_2D, s.frame.color);
        // At equal sizes nearest copies every pixel exactly; otherwise linear smooths the scaling.
        GLint filter = same ? GL_NEAREST : GL_LINEAR;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glBindVertexArray(s.uiVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
        return;
    }
    // Reached when the "present" shader cannot be built: a plain blit still gets the picture to
    // the window.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.frame.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, s.frame.width, s.frame.height, 0, 0, dw, dh, GL_COLOR_BUFFER_BIT, same ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool Renderer::ReadFrame(std::vector<uint8_t>& rgba, int& width, int& height) {
    auto& s = S();
    if (!s.ready || !s.haveFrame) return false;
    width = s.frame.width;
    height = s.frame.height;
    size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> flipped(row * static_cast<size_t>(height));
    // Reads the resolved framebuffer, because glReadPixels cannot read from a multisampled one.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.frame.fbo);
    // Rows are width times 4 bytes, a multiple of 4, so this alignment adds no padding and the
    // rows are packed as the copy below expects.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    rgba.resize(flipped.size());
    // GL delivers the bottom row first and callers want the top: for a height of 3, output row 0
    // comes from GL row 2.
    for (int y = 0; y < height; y++)
        std::memcpy(&rgba[static_cast<size_t>(y) * row], &flipped[static_cast<size_t>(height - 1 - y) * row], row);
    // On a GL error the outputs are already filled in, so callers must go by the result and not by
    // the buffer.
    return !CheckErrors("ReadFrame");
}

}  // namespace eng
