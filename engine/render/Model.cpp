/*
 * Moves models between memory and the binary layout below, builds the built-in shapes and works
 * out bounds. Saving gathers the whole file in a Writer before touching the disk; loading walks
 * the same fields in the same order with a Reader, whose first failure sticks until the loader
 * asks about it. Each part's indices and submeshes are then checked, so a loaded model has no
 * index past its vertices. Built-in shapes come from MeshBuilder through a generator registered at
 * program start.
 */
#include "engine/render/Model.h"

#include <bit>
#include <cstring>
#include <fstream>
#include <mutex>

#include "engine/asset/Resources.h"
#include "engine/base/Log.h"
#include "engine/render/MeshBuilder.h"

// File layout (all little-endian; strings are u32 length + bytes):
//   "RLMESH1\0"
//   u32 materialCount, then per material: name, baseColor f32×4, texture, emissive f32×4,
//       roughness f32, metallic f32, doubleSided u8, transparent u8
//   u32 partCount, then per part: name, pivot f32×3, boundsMin f32×3, boundsMax f32×3,
//       u32 vertexCount, vertices (position f32×3, normal f32×3, uv f32×2),
//       u32 indexCount, indices u32, u32 submeshCount, submeshes (start, count, material u32×3)
//   boundsMin f32×3, boundsMax f32×3

namespace eng {

static_assert(std::endian::native == std::endian::little, "the mesh reader and writer assume a little-endian host");
// Save and LoadFromFile copy whole vertex arrays as raw bytes, 12 + 12 + 8 per vertex. A new field
// or padding would change the file format, and this stops the build instead.
static_assert(sizeof(ModelVertex) == 32, "vertices are written as eight floats");

namespace {

constexpr char MAGIC[8] = {'R', 'L', 'M', 'E', 'S', 'H', '1', '\0'};
constexpr uint32_t MAX_STRING = 4096;

class Writer {
public:
    void Bytes(const void* p, size_t n) {
        if (n) out.append(static_cast<const char*>(p), n);
    }
    void U32(uint32_t v) { Bytes(&v, 4); }
    void U8(uint8_t v) { Bytes(&v, 1); }
    void F32(float v) { Bytes(&v, 4); }
    void Vec(Vec3 v) { Bytes(&v, 12); }
    void Col(Color c) { Bytes(&c, 16); }
    void Str(const std::string& s) {
        U32(static_cast<uint32_t>(s.size()));
        Bytes(s.data(), s.size());
    }
    std::string out;
};

// Every read checks the bytes that remain, so a truncated or hostile file fails cleanly
// instead of reading past the end or allocating absurd amounts.
class Reader {
public:
    // Only a reference is kept, so the string must outlive the reader.
    Reader(const std::string& data) : d_(data) {}
    bool ok = true;
    bool Bytes(void* p, size_t n) {
        // pos_ never passes the size, so the subtraction can't wrap, while pos_ + n could. A
        // failed read moves nothing, leaves the caller's value as it was and makes every later
        // read fail too.
        if (!ok || n > d_.size() - pos_) return ok = false;
        if (n == 0) return true;  // an empty part's vector has no storage: nothing to copy into
        std::memcpy(p, d_.data() + pos_, n);
        pos_ += n;
        return true;
    }
    uint32_t U32() {
        uint32_t v = 0;
        Bytes(&v, 4);
        return v;
    }
    uint8_t U8() {
        uint8_t v = 0;
        Bytes(&v, 1);
        return v;
    }
    float F32() {
        float v = 0;
        Bytes(&v, 4);
        return v;
    }
    Vec3 Vec() {
        Vec3 v(0);
        Bytes(&v, 12);
        return v;
    }
    Color Col() {
        Color c;
        Bytes(&c, 16);
        return c;
    }
    std::string Str() {
        uint32_t n = U32();
        if (n > MAX_STRING) ok = false;
        if (!ok) return {};
        std::string s(n, '\0');
        Bytes(s.data(), n);
        return s;
    }
    // A count of items of `itemSize` bytes that must still fit in the file.
    uint32_t Count(size_t itemSize) {
        uint32_t n = U32();
        // The product is taken in 64 bits: 200,000,000 vertices of 32 bytes need 6,400,000,000,
        // which 32 bits would wrap to a smaller number. A count that can't fit comes back as 0, so
        // the caller's resize stays small.
        if (ok && static_cast<uint64_t>(n) * itemSize > d_.size() - pos_) ok = false;
        return ok ? n : 0;
    }
    bool AtEnd() const { return pos_ == d_.size(); }

private:
    const std::string& d_;
    size_t pos_ = 0;
};

std::shared_ptr<Model> MakeBuiltin(const std::string& path) {
    // "Builtin/Cube" has its slash at 7, so the name starts at 8. Without a slash, find gives
    // npos, adding 1 wraps to 0 and the whole path is the name.
    std::string name = path.substr(path.find('/') + 1);
    MeshData mesh;
    if (name == "Cube") mesh = MeshBuilder::Cube();
    else if (name == "Plane") mesh = MeshBuilder::Plane();
    else if (name == "Quad") mesh = MeshBuilder::Quad();
    else if (name == "Cylinder") mesh = MeshBuilder::Cylinder();
    else if (name == "Sphere") mesh = MeshBuilder::Sphere();
    else if (name == "Cone") mesh = MeshBuilder::Cone();
    else return nullptr;  // falls through to files, whose miss is logged
    ModelMaterial mat;
    mat.name = "Default";
    return MeshBuilder::ToModel(mesh, name, mat);
}

// Components and scenes may ask for built-in shapes before anyone calls RegisterBuiltins.
[[maybe_unused]] const bool gBuiltinsRegistered = (Model::RegisterBuiltins(), true);

}  // namespace

void Model::RegisterBuiltins() {
    static std::once_flag once;
    // This runs from a static initialiser and may be called again by hand; the flag keeps a second
    // call from registering twice.
    std::call_once(once, [] { Resources::RegisterGenerator<Model>("Builtin/", MakeBuiltin); });
}

const ModelPart* Model::FindPart(const std::string& name) const {
    // The first of equal names wins. The pointer leads into parts, so it is good only until that
    // vector is resized or the model goes away.
    for (auto& p : parts)
        if (p.name == name) return &p;
    return nullptr;
}

void Model::ComputeBounds() {
    bool any = false;
    for (auto& p : parts) {
        if (p.vertices.empty()) {
            // An empty part gets a zero box and is skipped, or it would stretch the model's box to
            // take in its pivot.
            p.boundsMin = p.boundsMax = Vec3(0);
            continue;
        }
        p.boundsMin = p.boundsMax = p.vertices[0].position;
        for (auto& v : p.vertices) {
            p.boundsMin = glm::min(p.boundsMin, v.position);
            p.boundsMax = glm::max(p.boundsMax, v.position);
        }
        // The part's box must be shifted by the pivot before it joins the model's. With a pivot at
        // y = 1 and vertices from -1 to 1, the part keeps -1 to 1 and the model gets 0 to 2.
        Vec3 lo = p.boundsMin + p.pivot, hi = p.boundsMax + p.pivot;
        boundsMin = any ? glm::min(boundsMin, lo) : lo;
        boundsMax = any ? glm::max(boundsMax, hi) : hi;
        any = true;
    }
    if (!any) boundsMin = boundsMax = Vec3(0);
}

// Writes the bounds as they stand, so call ComputeBounds first after changing vertices or pivots.
// A change to the field order here needs the same change in LoadFromFile.
bool Model::Save(const std::string& file) const {
    Writer w;
    w.Bytes(MAGIC, 8);
    w.U32(static_cast<uint32_t>(materials.size()));
    for (auto& m : materials) {
        w.Str(m.name);
        w.Col(m.baseColor);
        w.Str(m.texture);
        w.Col(m.emissive);
        w.F32(m.roughness);
        w.F32(m.metallic);
        w.U8(m.doubleSided ? 1 : 0);
        w.U8(m.transparent ? 1 : 0);
    }
    w.U32(static_cast<uint32_t>(parts.size()));
    for (auto& p : parts) {
        w.Str(p.name);
        w.Vec(p.pivot);
        w.Vec(p.boundsMin);
        w.Vec(p.boundsMax);
        w.U32(static_cast<uint32_t>(p.vertices.size()));
        w.Bytes(p.vertices.data(), p.vertices.size() * sizeof(ModelVertex));
        w.U32(static_cast<uint32_t>(p.indices.size()));
        w.Bytes(p.indices.data(), p.indices.size() * 4);
        w.U32(static_cast<uint32_t>(p.submeshes.size()));
        for (auto& s : p.submeshes) {
            w.U32(s.indexStart);
            w.U32(s.indexCount);
            w.U32(s.materialIndex);
        }
    }
    w.Vec(boundsMin);
    w.Vec(boundsMax);
    // Written beside and renamed, so an interrupted save never leaves half a model behind.
    std::string tmp = file + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out || !out.write(w.out.data(), static_cast<std::streamsize>(w.out.size()))) {
            Log::Error("cannot write model '%s'", file.c_str());
            std::remove(tmp.c_str());
            return false;
        }
    }
    if (std::rename(tmp.c_str(), file.c_str()) != 0) {
        Log::Error("cannot write model '%s' (rename failed)", file.c_str());
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

std::shared_ptr<Model> Model::LoadFromFile(const std::string& file) {
    auto data = Resources::ReadFile(file);
    if (!data) return nullptr;
    auto fail = [&](const char* why) -> std::shared_ptr<Model> {
        Log::Error("model '%s' is damaged: %s", file.c_str(), why);
        return nullptr;
    };
    if (data->size() < 8 || std::memcmp(data->data(), MAGIC, 8) != 0) return fail("not a Roomlock mesh (bad magic)");
    Reader r(*data);
    char magic[8];
    r.Bytes(magic, 8);
    auto model = std::make_shared<Model>();
    // The smallest material takes 50 bytes: two empty strings (4 each), two colours (16 each), two
    // floats and two flag bytes. With 100 bytes left, a count of 2 passes and 3 fails before the
    // table is allocated.
    uint32_t materialCount = r.Count(4 + 16 + 4 + 16 + 10);
    model->materials.resize(materialCount);
    for (auto& m : model->materials) {
        m.name = r.Str();
        m.baseColor = r.Col();
        m.texture = r.Str();
        m.emissive = r.Col();
        m.roughness = r.F32();
        m.metallic = r.F32();
        m.doubleSided = r.U8() != 0;
        m.transparent = r.U8() != 0;
    }
    // At least 52 bytes each: a name length, three vectors and three counts.
    uint32_t partCount = r.Count(4 + 36 + 12);
    model->parts.resize(partCount);
    for (auto& p : model->parts) {
        p.name = r.Str();
        p.pivot = r.Vec();
        p.boundsMin = r.Vec();
        p.boundsMax = r.Vec();
        p.vertices.resize(r.Count(sizeof(ModelVertex)));
        r.Bytes(p.vertices.data(), p.vertices.size() * sizeof(ModelVertex));
        p.indices.resize(r.Count(4));
        r.Bytes(p.indices.data(), p.indices.size() * 4);
        p.submeshes.resize(r.Count(12));
        for (auto& s : p.submeshes) {
            s.indexStart = r.U32();
            s.indexCount = r.U32();
            s.materialIndex = r.U32();
        }
        // A failed read leaves a half-filled part, so stop and let the check after the loop report
        // it, rather than blame an index.
        if (!r.ok) break;
        for (uint32_t i : p.indices)
            if (i >= p.vertices.size()) return fail("an index points past the vertices");
        for (auto& s : p.submeshes) {
            // Added in 64 bits, since a start of 4294967295 plus a count of 2 would wrap to 1 and
            // could pass.
            if (static_cast<uint64_t>(s.indexStart) + s.indexCount > p.indices.size())
                return fail("a submesh runs past the indices");
            if (s.materialIndex >= model->materials.size()) {
                Log::Error("model '%s': part '%s' names material %u of %zu; using the first", file.c_str(),
                           p.name.c_str(), s.materialIndex, model->materials.size());
                // Slot 0 exists even when the file has no materials: the default added below fills
                // it.
                s.materialIndex = 0;
            }
        }
    }
    model->boundsMin = r.Vec();
    model->boundsMax = r.Vec();
    if (!r.ok) return fail("the file ends too early");
    if (!r.AtEnd()) Log::Warning("model '%s' has trailing bytes (ignored)", file.c_str());
    if (model->materials.empty()) {
        bool used = false;
        for (auto& p : model->parts) used = used || !p.submeshes.empty();
        if (used) {
            ModelMaterial def;
            def.name = "Default";
            model->materials.push_back(def);
        }
    }
    return model;
}

}  // namespace eng
