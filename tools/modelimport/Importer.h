#pragma once
// One library model → one engine Model: the catalogue's rotation and size applied, re-centred
// with its bottom at y = 0 (metres, our left-handed space), polygons triangulated, degenerate
// triangles dropped, shells oriented, crease-angle normals, parts split with their pivots,
// open shells double-sided, textures carried.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Model.h"
#include "tools/modelimport/FurnitureCatalog.h"
#include "tools/modelimport/Manifest.h"
#include "tools/modelimport/ZipArchive.h"

namespace tools {

// Archives opened once per run, with their catalogues.
class ArchiveCache {
public:
    explicit ArchiveCache(std::string folder) : folder_(std::move(folder)) {}
    const ZipArchive* Archive(const std::string& name, std::string& error);
    const FurnitureCatalog* Catalog(const std::string& name, std::string& error);

private:
    std::string folder_;
    std::map<std::string, std::unique_ptr<ZipArchive>> archives_;
    std::map<std::string, std::unique_ptr<FurnitureCatalog>> catalogs_;
};

struct TextureFile {
    std::string resourcePath;  // "Textures/Models/door/wood"
    std::string extension;     // ".jpg" or ".png"
    std::string bytes;
};

struct ImportResult {
    std::shared_ptr<eng::Model> model;
    std::vector<TextureFile> textures;
    size_t polygons = 0, triangles = 0, degenerate = 0, flippedShells = 0;
    std::vector<std::string> warnings;
};

// Objects of an OBJ with their bounds in our space (after rotation, size and re-centring):
// what the manifest's parts and boxes refer to. Used by --list.
struct ObjectInfo {
    std::string name;
    size_t faces = 0;
    eng::Vec3 min{0}, max{0};
};

// Imports one manifest model; a null model means it could not be read (warnings say why).
ImportResult ImportModel(const ModelEntry& entry, ArchiveCache& archives);
std::vector<ObjectInfo> ListObjects(const ModelEntry& entry, ArchiveCache& archives, std::string& error);

}  // namespace tools
