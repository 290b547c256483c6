/*
 * Turns a level's baked light into bytes and back, and holds the one set in use at run time.
 * Serialize writes the fields in a fixed order through Writer, and Parse reads them in that same
 * order through Reader, so a change to either needs the other and VERSION changed with it.
 * OnSceneLoaded parses a set into a single shared ActiveSet and indexes its entries by object
 * path; EntryFor, IsBaked and CheckLights answer from that. Pointers handed out from the set last
 * only until it is cleared, replaced or dropped by CheckLights.
 */
#include "engine/render/Lightmap.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include <glm/gtc/packing.hpp>

#include "engine/asset/Resources.h"
#include "engine/base/Log.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/serialize/SceneManager.h"

namespace eng {

// ------------------------------------------------------------ probes
bool ProbeGrid::Contains(Vec3 p, float margin) const {
    if (empty()) return false;
    // The far corner is the last probe, not one step past it: 5 probes at 0.5 m reach 2 m from the
    // origin.
    Vec3 hi =
        origin + spacing * Vec3(static_cast<float>(nx - 1), static_cast<float>(ny - 1), static_cast<float>(nz - 1));
    return p.x >= origin.x - margin && p.y >= origin.y - margin && p.z >= origin.z - margin && p.x <= hi.x + margin &&
           p.y <= hi.y + margin && p.z <= hi.z + margin;
}

// Blends the four coefficients of the cell corners around p into out. An empty grid, or one whose
// sh has the wrong length, leaves out at zero, so a caller gets darkness rather than a read out of
// bounds.
void ProbeGrid::Sample(Vec3 p, Vec3 out[4]) const {
    for (int k = 0; k < 4; k++) out[k] = Vec3(0);
    if (empty() || sh.size() != static_cast<size_t>(nx) * ny * nz * 4) return;
    // From here on positions are counted in probe steps, so the whole part picks the cell and the
    // fraction is the blend weight.
    Vec3 g = (p - origin) / spacing;
    int n[3] = {nx, ny, nz};
    int i0[3];
    float f[3];
    for (int a = 0; a < 3; a++) {
        float v = std::clamp(g[a], 0.0f, static_cast<float>(n[a] - 1));
        // The lower corner stops at n - 2 so that an upper neighbour exists. At the far edge of 5
        // probes, v = 4 gives i0 = 3 and f = 1, which is all upper corner. An axis with a single
        // probe gets i0 = 0 and f = 0.
        i0[a] = std::min(static_cast<int>(v), std::max(n[a] - 2, 0));
        f[a] = n[a] > 1 ? v - static_cast<float>(i0[a]) : 0.0f;
    }
    // The low three bits of c choose the upper or lower corner in x, y and z: c = 5 is upper x,
    // lower y, upper z. The eight weights add up to 1.
    for (int c = 0; c < 8; c++) {
        // The limit at n - 1 matters for an axis with one probe, where both corners become the
        // same probe and the upper one weighs nothing.
        int ix = std::min(i0[0] + (c & 1), nx - 1), iy = std::min(i0[1] + ((c >> 1) & 1), ny - 1),
            iz = std::min(i0[2] + ((c >> 2) & 1), nz - 1);
        float w = ((c & 1) ? f[0] : 1 - f[0]) * (((c >> 1) & 1) ? f[1] : 1 - f[1]) * (((c >> 2) & 1) ? f[2] : 1 - f[2]);
        size_t base = ((static_cast<size_t>(iz) * ny + iy) * nx + ix) * 4;
        for (int k = 0; k < 4; k++) out[k] += sh[base + k] * w;
    }
}

// ------------------------------------------------------------ RGBM
void EncodeRgbm(Vec3 c, uint8_t out[4]) {
    // Negative light has no RGBM form, so it becomes black.
    c = glm::max(c, Vec3(0));
    float m = std::max({c.r, c.g, c.b}) / LightmapSet::RGBM_RANGE;
    // The floor of 1/255 keeps black from dividing by zero below. The ceiling means channels
    // brighter than RGBM_RANGE are clipped one by one: (16, 4, 0) is stored as (8, 4, 0), give or
    // take rounding.
    m = std::clamp(m, 1.0f / 255.0f, 1.0f);
    // Rounded up to a value the alpha byte can hold exactly, so the divisor is the one the decoder
    // will use and no channel in range exceeds 1. For (1, 0.5, 0), m goes from 31.875/255 to
    // 32/255, and the bytes are 254, 127, 0, 32.
    m = std::ceil(m * 255.0f) / 255.0f;
    for (int k = 0; k < 3; k++) {
        float v = std::clamp(c[k] / (m * LightmapSet::RGBM_RANGE), 0.0f, 1.0f);
        out[k] = static_cast<uint8_t>(std::lround(v * 255.0f));
    }
    out[3] = static_cast<uint8_t>(std::lround(m * 255.0f));
}

// Undoes EncodeRgbm with the same range: bytes 254, 127, 0, 32 give back about (1, 0.5, 0).
Vec3 DecodeRgbm(const uint8_t in[4]) {
    float m = static_cast<float>(in[3]) / 255.0f * LightmapSet::RGBM_RANGE;
    return Vec3(in[0], in[1], in[2]) / 255.0f * m;
}

// ------------------------------------------------------------ file
namespace {

constexpr char MAGIC[8] = {'R', 'L', 'L', 'M', 'A', 'P', '1', '\0'};

// Appends raw values in the machine's own byte order with no padding; Reader copies them back the
// same way. A string is its length in four bytes, then its characters with no closing zero.
struct Writer {
    std::string out;
    void Bytes(const void* p, size_t n) { out.append(static_cast<const char*>(p), n); }
    void U16(uint16_t v) { Bytes(&v, 2); }
    void U32(uint32_t v) { Bytes(&v, 4); }
    void U64(uint64_t v) { Bytes(&v, 8); }
    void F(float v) { Bytes(&v, 4); }
    void V3(Vec3 v) { F(v.x), F(v.y), F(v.z); }
    void Str(const std::string& s) {
        U32(static_cast<uint32_t>(s.size()));
        Bytes(s.data(), s.size());
    }
};

// Failure is sticky: after the first bad read, later ones return zero and `at` stays put, so Parse
// can read on and test ok at a few points instead of after every field. It refers to the input
// string, which must outlive it.
struct Reader {
    const std::string& in;
    size_t at = 0;
    bool ok = true;
    bool Bytes(void* p, size_t n) {
        // Compared with what is left rather than as at + n, which could wrap round for a huge n.
        // `at` never passes the end, so the subtraction cannot wrap either.
        if (!ok || n > in.size() - at) return ok = false;
        std::memcpy(p, in.data() + at, n);
        at += n;
        return true;
    }
    uint16_t U16() {
        uint16_t v = 0;
        Bytes(&v, 2);
        return v;
    }
    uint32_t U32() {
        uint32_t v = 0;
        Bytes(&v, 4);
        return v;
    }
    float Half() {
        float v = glm::unpackHalf1x16(U16());
        // An infinity or NaN counts as damage; one bad probe would otherwise spread through every
        // blend that touches it.
        if (!std::isfinite(v)) ok = false;
        return v;
    }
    uint64_t U64() {
        uint64_t v = 0;
        Bytes(&v, 8);
        return v;
    }
    float F() {
        float v = 0;
        Bytes(&v, 4);
        if (!std::isfinite(v)) ok = false;
        return v;
    }
    Vec3 V3() {
        // Separate locals fix the order of the three reads; as arguments of a function call they
        // could run in any order.
        float x = F(), y = F(), z = F();
        return {x, y, z};
    }
    // A count that must fit in what is left, `each` bytes an item at least.
    uint32_t Count(size_t each) {
        // Checked before anything is allocated, so a damaged count cannot ask for gigabytes. With
        // 100 bytes left and 28 an item, 3 passes and 4 fails. A failed count returns 0, which
        // also skips the caller's loop.
        uint32_t n = U32();
        if (ok && each > 0 && n > (in.size() - at) / each) ok = false;
        return ok ? n : 0;
    }
    std::string Str() {
        uint32_t n = Count(1);
        std::string s(n, '\0');
        if (n) Bytes(s.data(), n);
        return s;
    }
};

}  // namespace

std::string LightmapSet::Serialize() const {
    Writer w;
    w.Bytes(MAGIC, 8);
    w.U32(VERSION);
    w.U64(sourceHash);
    w.U32(static_cast<uint32_t>(width));
    w.U32(static_cast<uint32_t>(height));
    w.F(grade.exposure), w.F(grade.saturation), w.F(grade.contrast), w.V3(grade.tint), w.F(grade.bloom);
    w.U32(static_cast<uint32_t>(lights.size()));
    for (auto& l : lights) w.Str(l.path), w.V3(l.position), w.V3(l.color);
    w.U32(static_cast<uint32_t>(entries.size()));
    for (auto& e : entries) {
        w.Str(e.path);
        w.Str(e.part);
        w.U32(e.vertexCount);
        w.Bytes(&e.world[0][0], 64);
        // 16 bits a coordinate: a 64th of a texel of the largest atlas.
        w.U32(static_cast<uint32_t>(e.uv.size()));
        // Clamping first keeps the scaled value within sixteen bits. 0.5 is stored as 32768 and
        // comes back as about 0.500008.
        for (Vec2 uv : e.uv)
            for (float c : {uv.x, uv.y})
                w.U16(static_cast<uint16_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 65535.0f)));
    }
    w.V3(probes.origin);
    w.F(probes.spacing);
    w.U32(static_cast<uint32_t>(probes.nx)), w.U32(static_cast<uint32_t>(probes.ny)),
        w.U32(static_cast<uint32_t>(probes.nz));
    w.U32(static_cast<uint32_t>(probes.sh.size()));
    for (Vec3 v : probes.sh)
        for (float c : {v.x, v.y, v.z}) w.U16(static_cast<uint16_t>(glm::packHalf1x16(c)));
    return w.out;
}

std::optional<LightmapSet> LightmapSet::Parse(const std::string& bytes, std::string& error) {
    Reader r{bytes};
    char magic[8] = {};
    if (!r.Bytes(magic, 8) || std::memcmp(magic, MAGIC, 8) != 0) {
        error = "not a lightmap set";
        return std::nullopt;
    }
    if (uint32_t v = r.U32(); v != VERSION) {
        error = "lightmap set of version " + std::to_string(v) + ", this game reads " + std::to_string(VERSION);
        return std::nullopt;
    }
    LightmapSet s;
    s.sourceHash = r.U64();
    s.width = static_cast<int>(r.U32());
    s.height = static_cast<int>(r.U32());
    s.grade.exposure = r.F(), s.grade.saturation = r.F(), s.grade.contrast = r.F(), s.grade.tint = r.V3(),
    s.grade.bloom = r.F();
    // 28 bytes is the smallest light: 4 for the length of an empty path, 12 for the position and
    // 12 for the colour.
    uint32_t nl = r.Count(28);
    for (uint32_t i = 0; i < nl && r.ok; i++) {
        BakedLight l;
        l.path = r.Str(), l.position = r.V3(), l.color = r.V3();
        s.lights.push_back(std::move(l));
    }
    // 80 bytes is the smallest entry: two empty strings (8), the vertex count (4), the matrix (64)
    // and the UV count (4).
    uint32_t ne = r.Count(80);
    for (uint32_t i = 0; i < ne && r.ok; i++) {
        LightmapEntry e;
        e.path = r.Str();
        e.part = r.Str();
        e.vertexCount = r.U32();
        r.Bytes(&e.world[0][0], 64);
        uint32_t nuv = r.Count(4);
        // EntryFor matches on vertexCount alone, so the UV list has to agree with it here.
        if (r.ok && nuv != e.vertexCount) r.ok = false;
        e.uv.resize(r.ok ? nuv : 0);
        for (Vec2& uv : e.uv) {
            uv.x = static_cast<float>(r.U16()) / 65535.0f;
            uv.y = static_cast<float>(r.U16()) / 65535.0f;
        }
        s.entries.push_back(std::move(e));
    }
    s.probes.origin = r.V3();
    s.probes.spacing = r.F();
    s.probes.nx = static_cast<int>(r.U32()), s.probes.ny = static_cast<int>(r.U32()),
    s.probes.nz = static_cast<int>(r.U32());
    uint32_t nsh = r.Count(6);
    s.probes.sh.resize(nsh);
    for (uint32_t i = 0; i < nsh && r.ok; i++) {
        float x = r.Half(), y = r.Half(), z = r.Half();
        s.probes.sh[i] = Vec3(x, y, z);
    }
    // Counts beyond the range of int turn negative in the cast and are refused here. A grid of 4
    // by 3 by 5 probes needs 240 vectors. A set without probes passes with zero counts, but its
    // spacing must still be positive.
    if (r.ok && (s.probes.nx < 0 || s.probes.ny < 0 || s.probes.nz < 0 || s.probes.spacing <= 0 ||
                 nsh != static_cast<uint64_t>(s.probes.nx) * s.probes.ny * s.probes.nz * 4))
        r.ok = false;
    if (r.ok && (s.width <= 0 || s.height <= 0 || s.width > 8192 || s.height > 8192)) r.ok = false;
    // Bytes left over are refused as well: they mean the fields were not read where they were
    // written.
    if (!r.ok || r.at != bytes.size()) {
        error = "the lightmap set is cut short or damaged";
        return std::nullopt;
    }
    return s;
}

// ------------------------------------------------------------ the scene's set
namespace {

// byPath points into set's entries, so those must not be added to or replaced while the set is
// active, and the two are always emptied together. lightRefs runs parallel to set->lights.
struct ActiveSet {
    std::optional<LightmapSet> set;
    std::string scene, atlas;
    std::multimap<std::string, const LightmapEntry*> byPath;
    std::vector<Ref<Light>> lightRefs;  // the scene's light for each baked one, once seen
};

// Never freed, so it can still be reached while other statics are destroyed at exit.
ActiveSet& A() {
    static ActiveSet* a = new ActiveSet;
    return *a;
}

// Compares all sixteen elements, so turning or scaling a part counts as well as moving it. The
// tolerance is a millimetre in the translation column.
bool Near(const Mat4& a, const Mat4& b) {
    for (int c = 0; c < 4; c++)
        for (int r = 0; r < 4; r++)
            if (std::abs(a[c][r] - b[c][r]) > 1e-3f) return false;
    return true;
}

}  // namespace

void SceneLightmap::Clear() { A() = ActiveSet{}; }

void SceneLightmap::OnSceneLoaded(const std::string& scene) {
    auto& a = A();
    // Loading the same scene again keeps the parsed set. If it had none, or CheckLights dropped
    // it, the files are tried afresh.
    if (a.scene == scene && a.set) return;
    Clear();
    a.scene = scene;
    std::string base = "Lightmaps/" + scene;
    auto file = Resources::FindFile(base, {".lmap"});
    auto atlas = Resources::FindFile(base, {".png"});
    if (!file || !atlas) {
        if (!SceneManager::SceneExists(scene)) return;  // a scene made in code has nothing to bake
        Log::Warning("scene '%s' has no baked light (%s.lmap); it is lit in real time", scene.c_str(), base.c_str());
        return;
    }
    auto bytes = Resources::ReadFile(*file);
    // Stands as the reason when the file cannot be read; Parse puts its own in when it refuses the
    // bytes.
    std::string error = "cannot be read";
    std::optional<LightmapSet> set = bytes ? LightmapSet::Parse(*bytes, error) : std::nullopt;
    if (!set) {
        Log::Error("%s: %s; scene '%s' is lit in real time", file->c_str(), error.c_str(), scene.c_str());
        return;
    }
    a.set = std::move(set);
    a.atlas = base;
    for (auto& e : a.set->entries) a.byPath.emplace(e.path, &e);
}

const LightmapSet* SceneLightmap::Active() { return A().set ? &*A().set : nullptr; }
const std::string& SceneLightmap::AtlasPath() { return A().atlas; }

const LightmapEntry* SceneLightmap::EntryFor(MeshRenderer& r, const std::string& part, uint32_t vertexCount,
                                             const Mat4& world) {
    auto& a = A();
    if (!a.set) return nullptr;
    // Objects of one name under one parent share a path: the one baked nearest this pose.
    auto [lo, hi] = a.byPath.equal_range(r.transform->GetPath());
    const LightmapEntry* best = nullptr;
    float bestDist = 1e30f;
    for (auto it = lo; it != hi; ++it) {
        const LightmapEntry* e = it->second;
        if (e->part != part || e->vertexCount != vertexCount) continue;
        // Distance between the two origins only; rotation plays no part. With twins baked at x = 0
        // and x = 4, a renderer at x = 3 gets the second. No distance is too far, hence the
        // separate StillBaked test.
        float d = glm::length(Vec3(e->world[3]) - Vec3(world[3]));
        if (d < bestDist) best = e, bestDist = d;
    }
    return best;
}

bool SceneLightmap::StillBaked(const LightmapEntry& e, const Mat4& world) { return Near(e.world, world); }

bool SceneLightmap::IsBaked(const Light& light) {
    auto& a = A();
    if (!a.set) return false;
    Vec3 p = light.transform->position();
    for (auto& b : a.set->lights)
        if (glm::length(b.position - p) < 1e-3f && b.path == light.transform->GetPath()) return true;
    return false;
}

// Ties each baked light to a live one, then compares the two. The first difference found drops the
// whole set, since one light cannot be taken out of the atlas.
void SceneLightmap::CheckLights() {
    auto& a = A();
    if (!a.set || a.set->lights.empty()) return;
    a.lightRefs.resize(a.set->lights.size());
    // sRGB to linear, because BakedLight holds linear colour: 0.5 becomes about 0.214.
    auto lin = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    for (size_t i = 0; i < a.set->lights.size(); i++) {
        const BakedLight& b = a.set->lights[i];
        Ref<Light>& ref = a.lightRefs[i];
        if (!ref) {
            // Known again the first time it shines (a light in a room not yet entered may not).
            for (Light* l : Light::All())
                if (glm::length(l->transform->position() - b.position) <= 1e-3f && l->transform->GetPath() == b.path) {
                    ref = Ref<Light>(l);
                    break;
                }
            // A light not found yet is no change; it is looked for again on the next call.
            if (!ref) continue;
        }
        Light* l = ref.Get();
        const char* why = nullptr;
        if (!l->gameObject->IsActiveInHierarchy()) {
            // A room hidden while the player is elsewhere takes its light with it; a light put
            // out itself is a change the bake does not hold.
            if (!l->gameObject->IsActiveSelf()) why = "switched off";
        } else if (!l->IsEnabled()) {
            why = "switched off";
        } else if (glm::length(l->transform->position() - b.position) > 1e-3f) {
            why = "moved";
        } else {
            Vec3 now = Vec3(lin(l->color.r), lin(l->color.g), lin(l->color.b)) * l->intensity;
            // The tolerance is 2% of the baked colour's length, but never under 0.02, so dim
            // lights do not trip on rounding: a length of 5 allows 0.1.
            if (glm::length(now - b.color) > 0.02f * std::max(1.0f, glm::length(b.color))) why = "changed";
        }
        if (why) {
            Log::Warning("the baked light '%s' of scene '%s' was %s; the scene is lit in real time from here",
                         b.path.c_str(), a.scene.c_str(), why);
            // Only after the warning, because b lives inside the set. The loop must then end, as
            // the list it walks is gone.
            a.set.reset();
            a.byPath.clear();
            a.lightRefs.clear();
            return;
        }
    }
}

}  // namespace eng
