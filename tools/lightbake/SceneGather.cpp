/*
 * Turns the loaded scene into the baker's input, and the baker's output into two files on disk.
 * Gathering walks the renderers, then the lights, then the sky, and feeds one running hash along
 * the way. A caller can compare that hash with the stored set through UpToDate before paying for a
 * bake. BakeGathered then charts, traces and fills the set, and WriteBake stores it. Gathering
 * pushes the entries, their mesh indices and their model-space positions together, and Chart
 * relies on that shared index.
 */
#include "tools/lightbake/SceneGather.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <map>

#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace lightbake {

namespace {

// The sRGB decoding curve: 0.5 comes out near 0.214. Negative input takes the straight branch, so
// pow never gets a negative base.
float ToLinear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
Vec3 ToLinear(eng::Color c) { return {ToLinear(c.r), ToLinear(c.g), ToLinear(c.b)}; }

// Byte order matters: the same data fed in another sequence gives another hash. The multiplication
// wraps, which is well defined for unsigned integers.
struct Hash {
    uint64_t h = 1469598103934665603ull;
    void Bytes(const void* p, size_t n) {
        auto* b = static_cast<const uint8_t*>(p);
        for (size_t i = 0; i < n; i++) h = (h ^ b[i]) * 1099511628211ull;
    }
    // Takes the raw bytes of v, so T must be plain data: a pointer inside would add its address,
    // not what it points to.
    template <class T>
    void Pod(const T& v) {
        Bytes(&v, sizeof v);
    }
    // The length follows the bytes so that neighbours cannot run together: "ab" then "c" differs
    // from "a" then "bc".
    void Str(const std::string& s) { Bytes(s.data(), s.size()), Pod(s.size()); }
};

// The mean colour of a texture's picture, linear: what a bounce sees of it from afar.
Vec3 MeanOf(const eng::Texture* t) {
    // Keyed by file path for the life of the process. A picture that fails to load is cached too,
    // as white, so each file is decoded at most once.
    static std::map<std::string, Vec3> cache;
    // White is neutral here: the caller multiplies the mean by the material's colour, which then
    // stands alone.
    if (!t || t->file.empty()) return Vec3(1);
    auto it = cache.find(t->file);
    if (it != cache.end()) return it->second;
    int w = 0, h = 0, n = 0;
    Vec3 mean(1);
    if (uint8_t* px = stbi_load(t->file.c_str(), &w, &h, &n, 4)) {
        Vec3 sum(0);
        size_t count = static_cast<size_t>(w) * h;
        // Each texel is made linear before averaging. Half black and half white gives 0.5, while
        // averaging the stored values first would decode to about 0.214.
        for (size_t i = 0; i < count; i++)
            sum +=
                Vec3(ToLinear(px[i * 4] / 255.0f), ToLinear(px[i * 4 + 1] / 255.0f), ToLinear(px[i * 4 + 2] / 255.0f));
        mean = count ? sum / static_cast<float>(count) : Vec3(1);
        stbi_image_free(px);
    }
    cache[t->file] = mean;
    return mean;
}

// The search starts at t itself, so a component on the object's own transform counts as well.
bool HasComponentAbove(const eng::Transform* t, const char* typeName) {
    for (; t; t = t->parent())
        if (t->gameObject->GetComponentByTypeName(typeName)) return true;
    return false;
}

}  // namespace

// A room the level hides until the player walks in (its round is switched off, the light in it
// is not): it will shine there as it did at the load.
bool OnlyItsRoomIsHidden(const eng::Light& l) {
    if (!l.IsEnabled() || !l.gameObject->IsActiveSelf()) return false;
    // The nearest inactive ancestor decides alone; a RoundControl higher up does not count. With
    // no inactive ancestor nothing hides the light, and the answer is false.
    for (const eng::Transform* t = l.transform->parent(); t; t = t->parent())
        if (!t->gameObject->IsActiveSelf()) return t->gameObject->GetComponentByTypeName("RoundControl") != nullptr;
    return false;
}

GatheredScene GatherLoadedScene(const eng::ColorGrade& grade, const std::vector<eng::MeshRenderer*>& alsoDrawn,
                                const std::vector<eng::Light*>& alsoLit) {
    GatheredScene g;
    Hash hash;
    hash.Str("lightbake 5");  // the baker's own version: raise it when what it makes changes
    hash.Pod(grade);
    std::map<std::pair<const eng::Material*, uint32_t>, uint32_t> materialIds;
    std::vector<eng::MeshRenderer*> renderers = eng::MeshRenderer::All();
    // Renderers already in the active list are skipped, or their triangles would enter the scene
    // twice.
    for (eng::MeshRenderer* r : alsoDrawn)
        if (std::find(renderers.begin(), renderers.end(), r) == renderers.end()) renderers.push_back(r);
    for (eng::MeshRenderer* r : renderers) {
        if (!r->model) continue;
        // A prop is picked up, carried and put down: it takes the probes wherever it is.
        bool prop = HasComponentAbove(r->transform, "GamePropObj");
        Vec3 tint = ToLinear(r->color);
        eng::Mat4 objWorld = r->transform->localToWorldMatrix();
        for (const eng::ModelPart* part : r->DrawnParts()) {
            eng::Mat4 world = objWorld * glm::translate(eng::Mat4(1), r->PartOffset(*part));
            // The inverse transpose keeps normals perpendicular under uneven scale: with a scale
            // of (2, 1, 1), the normal (1, 1, 0) becomes (0.5, 1, 0) before it is made unit
            // length.
            eng::Mat3 nm = glm::transpose(glm::inverse(eng::Mat3(world)));
            BakeMesh mesh;
            // The submesh loop can only turn this off, so one see-through or unlit submesh takes
            // the whole part off the lightmap.
            bool lightmapped = !prop && r->color.a >= 0.999f;
            bool anyTriangle = false;
            for (const eng::ModelSubMesh& sm : part->submeshes) {
                // The sum is done in 64 bits so it cannot wrap past the check. A submesh reaching
                // outside the index list is dropped whole.
                if (static_cast<uint64_t>(sm.indexStart) + sm.indexCount > part->indices.size()) continue;
                std::shared_ptr<eng::Material> mat = r->sharedMaterial(static_cast<int>(sm.materialIndex));
                std::string shader = mat ? mat->shader : "lit";
                bool transparent = mat && (mat->transparent || mat->color.a < 0.999f);
                bool lit = shader == "lit" || shader == "reveal";
                if (transparent || !(lit || shader == "unlit" || shader == "glow")) {
                    // Glass, water, flames: light goes through. The mesh is drawn as it was.
                    lightmapped = false;
                    continue;
                }
                if (!lit) lightmapped = false;
                auto key =
                    std::make_pair(mat.get(), static_cast<uint32_t>(r->GetInstanceID()));  // the tint is the renderer's
                // The size before the push is the new material's index. A key seen before keeps
                // its first index, and nothing is pushed or hashed again.
                auto [it, fresh] = materialIds.try_emplace(key, static_cast<uint32_t>(g.scene.materials.size()));
                if (fresh) {
                    BakeMaterial bm;
                    Vec3 base = mat ? ToLinear(mat->color) * MeanOf(mat->mainTexture.get()) : Vec3(1);
                    if (lit) {
                        // The cap makes every bounce lose light: a white wall returns at most
                        // 0.95, and 0.9025 after two bounces.
                        bm.albedo = glm::min(base * tint, Vec3(0.95f));
                        bm.emissive = mat ? ToLinear(mat->emissive) : Vec3(0);
                    } else {
                        // An unlit surface shows its colour whatever falls on it, so it emits that
                        // colour and reflects nothing.
                        bm.albedo = Vec3(0);
                        bm.emissive = base * tint;
                    }
                    g.scene.materials.push_back(bm);
                    hash.Pod(bm);
                }
                // Indices are copied unchanged because every vertex of the part is added below,
                // those of skipped submeshes included.
                for (uint32_t i = 0; i < sm.indexCount; i++) mesh.indices.push_back(part->indices[sm.indexStart + i]);
                for (uint32_t i = 0; i < sm.indexCount / 3; i++) mesh.materialOfTriangle.push_back(it->second);
                anyTriangle = true;
            }
            if (!anyTriangle) continue;
            std::vector<Vec3> model;
            for (const eng::ModelVertex& v : part->vertices) {
                model.push_back(v.position);
                mesh.position.push_back(Vec3(world * eng::Vec4(v.position, 1)));
                Vec3 n = nm * v.normal;
                // A normal of almost no length becomes straight up, as normalizing it would divide
                // by zero.
                mesh.normal.push_back(glm::length(n) > 1e-8f ? glm::normalize(n) : Vec3(0, 1, 0));
            }
            hash.Bytes(mesh.position.data(), mesh.position.size() * sizeof(Vec3));
            hash.Bytes(mesh.indices.data(), mesh.indices.size() * 4);
            hash.Bytes(mesh.materialOfTriangle.data(), mesh.materialOfTriangle.size() * 4);
            // The flag changes what goes into the atlas even when the geometry stays the same, so
            // it counts in the hash.
            hash.Pod(lightmapped);
            if (lightmapped) {
                eng::LightmapEntry e;
                e.path = r->transform->GetPath();
                e.part = part->name;
                e.vertexCount = static_cast<uint32_t>(part->vertices.size());
                e.world = world;
                hash.Str(e.path);
                g.entries.push_back(std::move(e));
                // Must come before the mesh is pushed: the size at this moment is the index it
                // will get.
                g.meshOfEntry.push_back(g.scene.meshes.size());
                g.scene.meshes.push_back(std::move(mesh));
                g.modelSpace.push_back(std::move(model));
            } else {
                g.scene.meshes.push_back(std::move(mesh));
            }
        }
    }
    std::vector<eng::Light*> lights = eng::Light::All();
    for (eng::Light* l : alsoLit)
        if (std::find(lights.begin(), lights.end(), l) == lights.end() && OnlyItsRoomIsHidden(*l)) lights.push_back(l);
    for (eng::Light* l : lights) {
        if (l->intensity <= 0) continue;
        std::string path = l->transform->GetPath();
        // FlameFlicker may sit on the light or any ancestor, LightFlicker only on the light's own
        // object.
        if (HasComponentAbove(l->transform, "FlameFlicker") || l->gameObject->GetComponentByTypeName("LightFlicker")) {
            g.keptRealTime.push_back(path + " (flickers)");
            continue;
        }
        BakeLight b;
        b.type = l->type;
        b.position = l->transform->position();
        b.direction = l->transform->forward();
        b.color = ToLinear(l->color) * l->intensity;
        b.range = l->range;
        b.spotAngle = l->spotAngle;
        b.size = std::max(l->size, 0.0f);
        g.scene.lights.push_back(b);
        g.bakedLights.push_back({path, b.position, b.color});
        hash.Pod(b);
    }
    static const eng::RenderSettings defaults;
    const eng::RenderSettings* rs = eng::RenderSettings::Active();
    const eng::RenderSettings& settings = rs ? *rs : defaults;
    g.settings.ambient = ToLinear(settings.ambientLight);
    g.settings.sky = ToLinear(settings.Sky());
    g.settings.horizon = ToLinear(settings.Horizon());
    g.settings.ground = ToLinear(settings.Ground());
    // Of the settings only these four are hashed. A change to the ray counts, the bounces or the
    // atlas size leaves the hash as it was, so it needs the version string above raised.
    hash.Pod(g.settings.ambient), hash.Pod(g.settings.sky), hash.Pod(g.settings.horizon), hash.Pod(g.settings.ground);
    g.hash = hash.h;
    return g;
}

float Chart(GatheredScene& g, const lightmap::PackOptions& options) {
    // Sized once, before the loop: ptrs keeps addresses into this vector, and growing it would
    // leave them dangling.
    std::vector<lightmap::MeshCharts> charts(g.entries.size());
    std::vector<lightmap::MeshCharts*> ptrs;
    for (size_t i = 0; i < g.entries.size(); i++) {
        BakeMesh& m = g.scene.meshes[g.meshOfEntry[i]];
        charts[i] = lightmap::ChartsOf(g.modelSpace[i], m.position, m.indices);
        if (!charts[i].ok) g.noCharts.push_back(g.entries[i].path);
        ptrs.push_back(&charts[i]);
    }
    float density = lightmap::Pack(ptrs, options);
    // Leaves before any uv is written, so the entries are still as gathered.
    if (density <= 0) return 0;
    std::vector<eng::LightmapEntry> kept;
    for (size_t i = 0; i < g.entries.size(); i++) {
        // A mesh without charts loses its entry but stays in the scene with an empty uv, so it
        // still blocks and bounces light.
        if (!charts[i].ok) continue;
        g.scene.meshes[g.meshOfEntry[i]].uv = charts[i].uv;
        g.entries[i].uv = charts[i].uv;
        kept.push_back(std::move(g.entries[i]));
    }
    g.entries = std::move(kept);
    return density;
}

bool BakeGathered(GatheredScene& g, const eng::ColorGrade& grade, const lightmap::PackOptions& pack, int threads,
                  BakeOutput& out, std::string& error) {
    out.density = Chart(g, pack);
    if (out.density <= 0) {
        error = "the meshes do not fit a " + std::to_string(pack.width) + "x" + std::to_string(pack.height) + " atlas";
        return false;
    }
    g.settings.width = pack.width;
    g.settings.height = pack.height;
    g.settings.threads = threads;
    out.result = Bake(g.scene, g.settings);
    out.set.sourceHash = g.hash;
    out.set.width = out.result.width;
    out.set.height = out.result.height;
    // Copied after Chart has run, so the set lists only charted meshes, with their uv filled in.
    out.set.entries = g.entries;
    out.set.lights = g.bakedLights;
    out.set.probes = out.result.probes;
    out.set.grade = grade;
    return true;
}

bool UpToDate(const std::string& dir, const std::string& scene, uint64_t hash) {
    namespace fs = std::filesystem;
    fs::path set = fs::path(dir) / (scene + ".lmap"), atlas = fs::path(dir) / (scene + ".png");
    // The atlas only has to exist; its pixels are not compared. The hash is read from the .lmap,
    // which must also parse.
    if (!fs::exists(atlas)) return false;
    std::ifstream f(set, std::ios::binary);
    if (!f) return false;
    std::stringstream ss;
    ss << f.rdbuf();
    std::string error;
    auto old = eng::LightmapSet::Parse(ss.str(), error);
    return old && old->sourceHash == hash;
}

bool WriteBake(const std::string& dir, const std::string& scene, const BakeOutput& out, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(dir, ec);
    const BakeResult& r = out.result;
    std::vector<uint8_t> rgbm(static_cast<size_t>(r.width) * r.height * 4);
    for (size_t k = 0; k < r.irradiance.size(); k++) eng::EncodeRgbm(r.irradiance[k], &rgbm[k * 4]);
    fs::path atlas = fs::path(dir) / (scene + ".png"), set = fs::path(dir) / (scene + ".lmap");
    std::string atlasPart = atlas.string() + ".part", setPart = set.string() + ".part";
    if (!stbi_write_png(atlasPart.c_str(), r.width, r.height, 4, rgbm.data(), r.width * 4)) {
        error = "cannot write " + atlasPart;
        return false;
    }
    std::string bytes = out.set.Serialize();
    {
        // The inner scope closes the stream, and so flushes it, before the file is renamed.
        std::ofstream f(setPart, std::ios::binary);
        if (!f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
            error = "cannot write " + setPart;
            return false;
        }
    }
    // The .lmap goes last because it carries the hash. If the run stops between the two renames,
    // the old hash remains, and changed inputs still lead to a new bake next time.
    fs::rename(atlasPart, atlas, ec);
    if (!ec) fs::rename(setPart, set, ec);
    if (ec) {
        error = "cannot rename into " + dir + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace lightbake
