#pragma once
// Model: a mesh resource made of named parts, each with its own pivot, vertices, indices and
// submeshes that point into a shared material table. Files are ".rlmesh" (binary,
// little-endian, magic "RLMESH1\0"); the import tool writes them with Save. Built-in shapes
// live under "Builtin/" (Cube, Plane, Quad, Cylinder, Sphere, Cone) and need no file.
// CPU data only: the renderer keeps its buffers in ModelPart::gpu.
// Space is ours: left-handed, +Y up, +Z forward, metres. Front faces wind clockwise seen from
// the front; a right-handed source (OBJ) mirrors z and so reverses its winding.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/asset/Resource.h"
#include "engine/math/Math.h"

namespace eng {

struct ModelVertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;  // v = 0 at the bottom row of the image (the OBJ convention)
};

struct ModelSubMesh {
    uint32_t indexStart = 0, indexCount = 0, materialIndex = 0;
};

struct ModelMaterial {
    std::string name;
    Color baseColor{1, 1, 1, 1};
    std::string texture;  // resource path or ""
    Color emissive{0, 0, 0, 1};
    float roughness = 0.8f;
    float metallic = 0;
    bool doubleSided = false;
    bool transparent = false;
};

struct ModelPart {
    std::string name;
    Vec3 pivot{0};  // the part's origin in model space; vertices are relative to it
    std::vector<ModelVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<ModelSubMesh> submeshes;
    Vec3 boundsMin{0}, boundsMax{0};  // part space
    std::shared_ptr<void> gpu;
};

class Model : public Resource {
public:
    std::vector<ModelMaterial> materials;
    std::vector<ModelPart> parts;
    Vec3 boundsMin{0}, boundsMax{0};  // model space, all parts

    const ModelPart* FindPart(const std::string&) const;
    bool Save(const std::string& file) const;  // binary, little-endian, magic "RLMESH1\0"
    static std::vector<std::string> Extensions() { return {".rlmesh"}; }
    static std::shared_ptr<Model> LoadFromFile(const std::string& file);

    // Recomputes every part's bounds and the model's from the vertices and pivots.
    void ComputeBounds();
    // Installs the "Builtin/..." generators. Idempotent; runs at program start already.
    static void RegisterBuiltins();
};

}  // namespace eng
