#pragma once
// Wavefront OBJ and MTL text as the furniture library writes them: positions, texture
// coordinates, normals, polygon faces of any size, groups/objects, materials.
// Indices are resolved to 0-based (negative OBJ indices count back from the end); a corner
// without a texture coordinate or normal holds -1. Bad lines are counted, never fatal.
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace tools {

struct ObjMaterial {
    std::string name;
    eng::Vec3 diffuse{0.8f};
    eng::Vec3 specular{0};
    eng::Vec3 emissive{0};
    float shininess = 0;  // Ns, 0..1000
    float opacity = 1;    // d (or 1 - Tr)
    int illum = -1;
    std::string diffuseMap;  // map_Kd as written (options stripped)
    bool declared = true;    // false for a usemtl that no newmtl defines
};

struct ObjCorner {
    int v = -1, vt = -1, vn = -1;
};

struct ObjFace {
    std::vector<ObjCorner> corners;
    int material = -1;  // index into ObjData::materials, -1 = none
    int group = 0;      // index into ObjData::groups
};

struct ObjData {
    std::vector<eng::Vec3> positions;
    std::vector<eng::Vec2> uvs;
    std::vector<eng::Vec3> normals;
    std::vector<ObjFace> faces;
    std::vector<std::string> groups{"default"};
    std::vector<ObjMaterial> materials;
    std::vector<std::string> mtllibs;
    int badLines = 0;  // lines that could not be read (skipped)
    int badIndices = 0;  // faces dropped for an index out of range

    int FindMaterial(const std::string& name) const;
};

// Parses OBJ text; materials named by usemtl are created empty (declared = false) until
// ReadMtl fills them.
ObjData ReadObj(const std::string& text);
// Parses MTL text into data.materials (updating those already named by usemtl).
void ReadMtl(const std::string& text, ObjData& data);

}  // namespace tools
