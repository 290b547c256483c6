// modelimport: imports the furniture models named in assets/Models/manifest.json from the
// library archives into the generated asset folder, with their textures, a prefab per model
// (Prefabs/Furniture/<name>: parts as children at their pivots, colliders from the bounds) and
// the credits.
//
//   modelimport --manifest assets/Models/manifest.json --archives /usr/share/sweethome3d/furniture
//               --out build/assets [--stamp file] [--only name,name] [--list name]
//
// Files are rewritten only when their bytes change, so what depends on them stays built.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "tools/common/FileOut.h"
#include "tools/modelimport/Credits.h"
#include "tools/modelimport/Importer.h"
#include "tools/modelimport/Manifest.h"
#include "tools/modelimport/ModelPrefab.h"

namespace fs = std::filesystem;

namespace {

using tools::g_written;
using tools::Prune;
using tools::ReadAll;
using tools::WriteIfChanged;

// Empty items are dropped, so an empty argument gives an empty list, which main takes as no
// filter.
std::vector<std::string> SplitCommas(const std::string& s) {
    std::vector<std::string> out;
    std::stringstream ss(s);
    std::string item;
    while (std::getline(ss, item, ','))
        if (!item.empty()) out.push_back(item);
    return out;
}

}  // namespace

// Reads the manifest, then either lists one model's objects or imports the models one after
// another. A failed model is reported and counted, and the rest still run. Answers 2 for bad
// arguments, 1 for an unreadable manifest, an unknown --list name or a counted problem in an
// import run, 0 otherwise.
int main(int argc, char** argv) {
    std::string manifestFile, archives = "/usr/share/sweethome3d/furniture", outDir, stamp, list;
    std::vector<std::string> only;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Steps i past the value so that the loop does not read it as an option; a missing value
        // comes back empty.
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
        if (a == "--manifest") manifestFile = value();
        else if (a == "--archives") archives = value();
        else if (a == "--out") outDir = value();
        else if (a == "--stamp") stamp = value();
        else if (a == "--only") only = SplitCommas(value());
        else if (a == "--list") list = value();
        else {
            std::fprintf(stderr, "modelimport: unknown argument %s\n", a.c_str());
            return 2;
        }
    }
    // Listing writes no assets, so it can do without --out.
    if (manifestFile.empty() || (outDir.empty() && list.empty())) {
        std::fprintf(stderr, "usage: modelimport --manifest FILE [--archives DIR] --out DIR [--stamp FILE] [--only a,b] [--list NAME]\n");
        return 2;
    }
    eng::Log::SetEnabled(true);
    bool ok = false;
    std::string text = ReadAll(manifestFile, ok);
    if (!ok) {
        std::fprintf(stderr, "modelimport: cannot read %s\n", manifestFile.c_str());
        return 1;
    }
    tools::Manifest manifest;
    std::vector<std::string> errors;
    tools::ReadManifest(text, manifest, errors);
    for (auto& e : errors) std::fprintf(stderr, "%s: %s\n", manifestFile.c_str(), e.c_str());
    tools::ArchiveCache cache(archives);

    // Returns before the import starts, so --list leaves the output folder alone even when --out
    // is given.
    if (!list.empty()) {
        for (auto& m : manifest.models) {
            if (m.name != list) continue;
            std::string error;
            auto objects = tools::ListObjects(m, cache, error);
            if (!error.empty()) std::fprintf(stderr, "%s\n", error.c_str());
            for (auto& o : objects)
                std::printf("%-60s %6zu faces  [%.3f %.3f %.3f] - [%.3f %.3f %.3f]\n", o.name.c_str(), o.faces, o.min.x,
                            o.min.y, o.min.z, o.max.x, o.max.y, o.max.z);
            return 0;
        }
        std::fprintf(stderr, "modelimport: no model %s in the manifest\n", list.c_str());
        return 1;
    }

    // Starting from the manifest errors makes a run with a faulty manifest end with 1 and skip
    // pruning, even when every model imports.
    int failures = int(errors.size());
    // Only models that were imported get an entry, in manifest order.
    nlohmann::json index = nlohmann::json::array();
    fs::path out(outDir);
    for (auto& m : manifest.models) {
        if (!only.empty() && std::find(only.begin(), only.end(), m.name) == only.end()) continue;
        tools::ImportResult r = tools::ImportModel(m, cache);
        for (auto& w : r.warnings) std::fprintf(stderr, "%s: %s\n", m.name.c_str(), w.c_str());
        if (!r.model) {
            std::fprintf(stderr, "%s: not imported\n", m.name.c_str());
            failures++;
            continue;
        }
        fs::path file = out / "Models" / (m.name + ".rlmesh");
        std::error_code ec;
        fs::create_directories(file.parent_path(), ec);
        // Save writes the file itself; write beside it and keep the old one when unchanged.
        g_written.insert(fs::absolute(file).lexically_normal().string());
        // The name gets .new appended (chair.rlmesh.new) in the same folder, so the rename below
        // stays within one directory.
        fs::path temp = file;
        temp += ".new";
        bool same = false;
        if (!r.model->Save(temp.string())) {
            std::fprintf(stderr, "%s: cannot write %s\n", m.name.c_str(), file.c_str());
            failures++;
            continue;
        }
        if (fs::exists(file)) {
            bool a = false, b = false;
            // Both flags must hold too, or two failed reads could compare equal and pass for the
            // same file. The reads come first in the expression, so the flags are set by then.
            same = ReadAll(file.string(), a) == ReadAll(temp.string(), b) && a && b;
        }
        if (same) fs::remove(temp, ec);
        else fs::rename(temp, file, ec);
        // Textures and the prefab go through WriteIfChanged, as their bytes are at hand; only the
        // mesh needs the temporary file.
        for (auto& t : r.textures) WriteIfChanged(out / (t.resourcePath + t.extension), t.bytes);
        tools::PrefabOptions po;
        po.bodyCollider = m.bodyCollider;
        // The model path is passed without .rlmesh, the same form as in the index.
        WriteIfChanged(out / "Prefabs" / "Furniture" / (m.name + ".prefab"),
                       tools::ModelPrefab(m.name, "Models/" + m.name, *r.model, po).dump(2) + "\n");

        nlohmann::json parts = nlohmann::json::array();
        for (auto& p : r.model->parts) parts.push_back(p.name);
        const auto& lo = r.model->boundsMin;
        const auto& hi = r.model->boundsMax;
        index.push_back({{"name", m.name},
                         {"path", "Models/" + m.name},
                         {"prefab", "Prefabs/Furniture/" + m.name},
                         {"triangles", r.triangles},
                         {"degenerateDropped", r.degenerate},
                         {"parts", parts},
                         {"boundsMin", {lo.x, lo.y, lo.z}},
                         {"boundsMax", {hi.x, hi.y, hi.z}},
                         {"licence", m.licence}});
        std::printf("%-16s %6zu triangles, %zu parts, %.2f x %.2f x %.2f m\n", m.name.c_str(), r.triangles,
                    r.model->parts.size(), hi.x - lo.x, hi.y - lo.y, hi.z - lo.z);
    }
    // An --only run has an index of just the chosen models, and writing it would drop the others
    // from furniture.json; the credits and pruning are likewise left to full runs.
    if (only.empty()) {
        WriteIfChanged(out / "Models" / "furniture.json", index.dump(1) + "\n");
        WriteIfChanged(out / "Credits" / "credits.txt", tools::CreditsText(manifest));
        // After a failure nothing is pruned: a model that failed has not written all its files in
        // this run, so its earlier ones could be taken for leftovers.
        if (failures == 0) {
            Prune(out / "Models", false, {".rlmesh"});
            Prune(out / "Textures" / "Models", true, {".png", ".jpg"});
            Prune(out / "Prefabs" / "Furniture", false, {".prefab"});
        }
    }
    // Returning here leaves the stamp unwritten, so a build that watches it can run the import
    // again.
    if (failures) {
        std::fprintf(stderr, "modelimport: %d problem(s)\n", failures);
        return 1;
    }
    if (!stamp.empty()) {
        std::ofstream s(stamp);
        s << "ok\n";
    }
    return 0;
}
