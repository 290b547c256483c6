// propgen: the generated models. Every row of the prop table gets a model (from
// assets/Models/props.json, or a library model it names) and a prefab
// Prefabs/Props/<spriteName> with a MeshRenderer and a BoxCollider sized from the bounds;
// the kit's own models come from assets/Models/kit.json, and from the rooms' own kit files
// (assets/Models/Kit/*.json, same sections), so that one room's dressing is one file of its own.
//
//   propgen --descriptions assets/Models/props.json --kit assets/Models/kit.json
//           [--kit-extra FILE ...] --table assets/Jsons/GamePropData.json --out build/assets [--stamp file]
//
// A row without a description still gets a visible placeholder (and an error), so the game
// never meets a missing model; the content tests refuse placeholders.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/Model.h"
#include "tools/common/FileOut.h"
#include "tools/modelimport/ModelPrefab.h"
#include "tools/propgen/ModelBuilder.h"
#include "tools/propgen/Painter.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

using tools::g_written;
using tools::Prune;
using tools::ReadAll;
using tools::WriteIfChanged;

// Saves through a temporary file and keeps the old one when nothing changed.
bool SaveModel(const eng::Model& model, const fs::path& file) {
    // The path goes in before the save, so a model whose bytes turn out unchanged still counts as
    // written in this run. The absolute, normalized form gives one file one spelling.
    g_written.insert(fs::absolute(file).lexically_normal().string());
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    // The suffix is appended, so coin.rlmesh is first written as coin.rlmesh.new in the same
    // folder and the rename below stays on one filesystem.
    fs::path temp = file;
    temp += ".new";
    // When saving fails the old model is still in place, because nothing has touched it yet.
    if (!model.Save(temp.string())) return false;
    bool a = false, b = false;
    // The flags a and b are tested after both reads have set them. A file that could not be read
    // therefore counts as different and is replaced, rather than matching another failed read as
    // two empty strings.
    if (fs::exists(file) && ReadAll(file, a) == ReadAll(temp, b) && a && b) fs::remove(temp, ec);
    else fs::rename(temp, file, ec);
    return true;
}

// Parsing is asked not to throw (the false argument), so bad JSON comes back as a discarded value
// and is reported here with the file name. On false, main ends with exit code 1.
bool ReadJson(const std::string& file, json& out) {
    bool ok = false;
    std::string text = ReadAll(file, ok);
    if (!ok) {
        std::fprintf(stderr, "propgen: cannot read %s\n", file.c_str());
        return false;
    }
    out = json::parse(text, nullptr, false);
    if (out.is_discarded()) {
        std::fprintf(stderr, "propgen: %s is not valid JSON\n", file.c_str());
        return false;
    }
    return true;
}

// A grey box with a magenta band: impossible to mistake for a finished prop.
std::shared_ptr<eng::Model> Placeholder() {
    eng::MeshData box = eng::MeshBuilder::Cube(eng::Vec3(0.08f));
    eng::ModelMaterial m;
    m.name = "placeholder";
    // One material covers the whole box. The emissive part adds magenta that does not depend on
    // the lighting, so the box also shows in a dark room.
    m.baseColor = {1, 0, 1, 1};
    m.emissive = {0.4f, 0, 0.4f, 1};
    return eng::MeshBuilder::ToModel(box, "body", m);
}

json Vec(const eng::Vec3& v) { return json::array({v.x, v.y, v.z}); }

// The prefab of one prop: the model and a collider around it, at least 2 cm on every side
// so that thin things (a coin, a card) can still be tapped.
json PropPrefab(const std::string& name, const std::string& modelPath, const eng::Model& model) {
    // The floor of 2 cm applies to each axis on its own, while the centre comes from the real
    // bounds. A card of 0.06 x 0.09 x 0.001 gets a collider of 0.06 x 0.09 x 0.02, still centred
    // on the card.
    eng::Vec3 lo = model.boundsMin, hi = model.boundsMax;
    eng::Vec3 size = glm::max(hi - lo, eng::Vec3(0.02f));
    return {{"name", name},
            {"components",
             json::array({{{"type", "MeshRenderer"}, {"model", modelPath}},
                          {{"type", "BoxCollider"}, {"center", Vec((lo + hi) * 0.5f)}, {"size", Vec(size)}}})}};
}

}  // namespace

int main(int argc, char** argv) {
    std::string descriptions, kit, table, outDir, stamp;
    std::vector<std::string> kitExtra;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
        if (a == "--descriptions") descriptions = value();
        else if (a == "--kit") kit = value();
        else if (a == "--kit-extra") kitExtra.push_back(value());
        else if (a == "--table") table = value();
        else if (a == "--out") outDir = value();
        else if (a == "--stamp") stamp = value();
        else {
            std::fprintf(stderr, "propgen: unknown argument %s\n", a.c_str());
            return 2;
        }
    }
    if (descriptions.empty() || table.empty() || outDir.empty()) {
        std::fprintf(stderr, "usage: propgen --descriptions FILE [--kit FILE] --table GamePropData.json --out DIR [--stamp FILE]\n");
        return 2;
    }
    eng::Log::SetEnabled(true);
    fs::path out(outDir);
    json propsFile, kitFile, rows;
    if (!ReadJson(descriptions, propsFile) || !ReadJson(table, rows) || (!kit.empty() && !ReadJson(kit, kitFile))) return 1;
    // A name given twice would leave one of the two silently unused: refuse it.
    for (auto& file : kitExtra) {
        json extra;
        if (!ReadJson(file, extra)) return 1;
        if (!extra.is_object()) {
            std::fprintf(stderr, "propgen: %s is not an object of sections\n", file.c_str());
            return 1;
        }
        for (auto& [section, entries] : extra.items()) {
            if (!entries.is_object()) {
                std::fprintf(stderr, "propgen: %s: section %s is not an object\n", file.c_str(), section.c_str());
                return 1;
            }
            json& into = kitFile[section];
            if (into.is_null()) into = json::object();
            for (auto& [name, desc] : entries.items()) {
                if (into.contains(name)) {
                    std::fprintf(stderr, "propgen: %s: %s %s is already described\n", file.c_str(), section.c_str(), name.c_str());
                    return 1;
                }
                into[name] = desc;
            }
        }
    }
    if (!rows.is_array()) {
        std::fprintf(stderr, "propgen: %s is not a table (an array of rows)\n", table.c_str());
        return 1;
    }
    int problems = 0;
    auto report = [&](const std::vector<std::string>& errors) {
        for (auto& e : errors) std::fprintf(stderr, "propgen: %s\n", e.c_str());
        problems += int(errors.size());
    };

    // Props: one model per description, one prefab per table row.
    tools::ModelLibrary props(propsFile, "props", "Textures/Props");
    json index = json::array();
    std::set<std::string> done;
    for (auto& row : rows) {
        std::string sprite = row.is_object() ? row.value("spriteName", "") : "";
        if (sprite.empty() || done.count(sprite)) continue;
        done.insert(sprite);
        std::vector<std::string> errors;
        std::shared_ptr<eng::Model> model;
        std::string modelPath = "Models/Props/" + sprite;
        json view = json::object();
        bool placeholder = false;
        json desc = props.Has(sprite) ? props.Resolve(sprite, errors) : json();
        if (desc.is_object() && desc.contains("library")) {
            // A library model stands in: the importer made it already.
            modelPath = "Models/" + desc["library"].get<std::string>();
            model = eng::Model::LoadFromFile((out / (modelPath + ".rlmesh")).string());
            view = desc.value("view", json::object());
            if (!model) errors.push_back(sprite + ": library model " + modelPath + " is missing");
        } else if (desc.is_object()) {
            tools::BuiltModel built = props.Build(sprite, errors);
            model = built.model;
            view = built.view;
            for (auto& t : built.textures) WriteIfChanged(out / (t.resourcePath + ".png"), t.png);
        } else {
            errors.push_back(sprite + ": the prop table names it but props.json does not describe it");
        }
        if (!model) {
            model = Placeholder();
            modelPath = "Models/Props/" + sprite;
            placeholder = true;
        }
        if (modelPath.rfind("Models/Props/", 0) == 0 && !SaveModel(*model, out / (modelPath + ".rlmesh")))
            errors.push_back(sprite + ": cannot write its model");
        WriteIfChanged(out / "Prefabs" / "Props" / (sprite + ".prefab"), PropPrefab(sprite, modelPath, *model).dump(2) + "\n");
        size_t tris = 0;
        for (auto& p : model->parts) tris += p.indices.size() / 3;
        index.push_back({{"name", sprite},
                         {"path", modelPath},
                         {"prefab", "Prefabs/Props/" + sprite},
                         {"triangles", tris},
                         {"view", view},
                         {"placeholder", placeholder}});
        report(errors);
    }
    WriteIfChanged(out / "Models" / "Props" / "index.json", index.dump(1) + "\n");

    // Kit models (rooms, locks, mechanisms): the model and its parts prefab
    // Prefabs/KitParts/<name>; the kit's own prefabs (assets/Prefabs/Kit) build on these.
    if (!kit.empty()) {
        tools::ModelLibrary kits(kitFile, "kit", "Textures/Kit");
        // Pictures that materials name by path (the reveal shader's marks): Textures/Kit/<name>.
        if (kitFile.contains("textures") && kitFile["textures"].is_object())
            for (auto& [tname, tdesc] : kitFile["textures"].items()) {
                std::vector<std::string> perr;
                tools::Canvas cv = tools::Paint(tdesc, perr);
                for (auto& e : perr) e = tname + ": " + e;
                report(perr);
                WriteIfChanged(out / "Textures" / "Kit" / (tname + ".png"), tools::EncodePng(cv));
            }
        json kitIndex = json::array();
        for (auto& name : kits.Names()) {
            std::vector<std::string> errors;
            // Helpers only lend their shapes to other descriptions.
            if (kits.Resolve(name, errors).value("helper", false)) {
                report(errors);
                continue;
            }
            tools::BuiltModel built = kits.Build(name, errors);
            if (built.model) {
                if (!SaveModel(*built.model, out / "Models" / "Kit" / (name + ".rlmesh")))
                    errors.push_back(name + ": cannot write its model");
                for (auto& t : built.textures) WriteIfChanged(out / (t.resourcePath + ".png"), t.png);
                std::vector<std::string> derr;
                json desc = kits.Resolve(name, derr);
                tools::PrefabOptions po;
                po.bodyCollider = desc.value("bodyCollider", true);
                if (desc.contains("parts") && desc["parts"].is_object())
                    for (auto& [part, entry] : desc["parts"].items())
                        if (entry.is_object() && entry.contains("collider")) {
                            const json& c = entry["collider"];
                            if (c.is_boolean() && !c.get<bool>()) {
                                po.noCollider.insert(part);
                            } else if (c.is_object() && c.contains("center") && c.contains("size")) {
                                eng::Vec3 ce, sz;
                                for (int a = 0; a < 3; ++a) {
                                    ce[a] = c["center"][size_t(a)].get<float>();
                                    sz[a] = c["size"][size_t(a)].get<float>();
                                }
                                po.colliders[part] = {ce, sz};
                            } else {
                                errors.push_back(name + ": part " + part + ": collider must be false or {center, size}");
                            }
                        }
                WriteIfChanged(out / "Prefabs" / "KitParts" / (name + ".prefab"),
                               tools::ModelPrefab(name, "Models/Kit/" + name, *built.model, po).dump(2) + "\n");
                json parts = json::array();
                for (auto& p : built.model->parts) parts.push_back(p.name);
                kitIndex.push_back({{"name", name}, {"path", "Models/Kit/" + name}, {"prefab", "Prefabs/KitParts/" + name}, {"parts", parts},
                                    {"boundsMin", Vec(built.model->boundsMin)}, {"boundsMax", Vec(built.model->boundsMax)}});
            }
            report(errors);
        }
        WriteIfChanged(out / "Models" / "Kit" / "index.json", kitIndex.dump(1) + "\n");
    }
    if (problems == 0) {
        Prune(out / "Models" / "Props", true, {".rlmesh", ".json"});
        Prune(out / "Textures" / "Props", true, {".png"});
        Prune(out / "Prefabs" / "Props", true, {".prefab"});
        if (!kit.empty()) {
            Prune(out / "Models" / "Kit", true, {".rlmesh", ".json"});
            Prune(out / "Textures" / "Kit", true, {".png"});
            Prune(out / "Prefabs" / "KitParts", true, {".prefab"});
        }
    }
    std::printf("propgen: %zu props, %d problem(s)\n", index.size(), problems);
    if (problems) return 1;
    if (!stamp.empty()) std::ofstream(stamp) << "ok\n";
    return 0;
}
