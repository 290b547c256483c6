#pragma once
// The furniture library's own description of its models: PluginFurnitureCatalog.properties
// inside each archive (Java properties, ISO-8859-1, keys "name#7", "width#7" ...).
// Used to check the manifest against the library and to fill what the manifest leaves out.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tools {

struct CatalogEntry {
    int index = 0;
    std::string id, name, category, model, creator, license;
    float width = 0, depth = 0, height = 0;  // centimetres
    std::optional<std::vector<float>> modelRotation;  // 9 numbers, row-major
    bool doorOrWindow = false;
    bool backFaceShown = false;
};

class FurnitureCatalog {
public:
    // Parses the properties text; answers the number of entries read.
    size_t Read(const std::string& text);
    // The entry whose model is the given archive path ("scopia/door/door.obj", with or
    // without a leading slash), or null.
    const CatalogEntry* FindByModel(const std::string& path) const;
    const std::vector<CatalogEntry>& entries() const { return entries_; }
    const std::string& license() const { return license_; }  // the archive-wide licence line

    // Java properties → key/value pairs (escapes decoded, values as UTF-8).
    static std::map<std::string, std::string> ParseProperties(const std::string& text);

private:
    std::vector<CatalogEntry> entries_;
    std::string license_;
};

}  // namespace tools
