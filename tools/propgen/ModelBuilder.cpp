/*
 * Turns a named JSON description into a model with parts, materials and painted textures. Build
 * asks Resolve for the description with its inheritance flattened, then AddShapes walks the shapes
 * and nested includes and gathers transformed meshes in a map keyed by part and then by material.
 * Build turns that map into model parts with one submesh per material, shifted to the chosen
 * centre and stored relative to each part's pivot. Errors from resolving stop the build and leave
 * the model null, while errors reported by AddShapes are passed on and whatever geometry was
 * gathered is still built.
 */
#include "tools/propgen/ModelBuilder.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/MeshBuilder.h"
#include "tools/modelimport/LightmapCharts.h"
#include "tools/propgen/Painter.h"
#include "tools/propgen/Shapes.h"

namespace tools {

using eng::MeshBuilder;
using eng::MeshData;
using eng::Vec3;
using nlohmann::json;

// The geometry of one part in one material, however many shapes went into it; Build makes one
// submesh of it.
struct Piece {
    MeshData mesh;
};

// The order of the tests matters: indexing a const json with a missing key is undefined in
// nlohmann, so Resolve also asks here before it indexes.
bool ModelLibrary::Has(const std::string& name) const {
    return file_.contains(group_) && file_[group_].is_object() && file_[group_].contains(name);
}

// The json object keeps its keys sorted, so the names come out in alphabetical order and not in
// file order. A missing group gives an empty list.
std::vector<std::string> ModelLibrary::Names() const {
    std::vector<std::string> out;
    if (file_.contains(group_) && file_[group_].is_object())
        for (auto& [k, v] : file_[group_].items()) out.push_back(k);
    return out;
}

// Recurses to the root of the "extends" chain and lays each child over its base on the way back.
// On failure it adds to errors and returns an empty object, so callers look at errors as well as
// the result.
json ModelLibrary::Resolve(const std::string& name, std::vector<std::string>& errors, int depth) const {
    if (!Has(name)) {
        errors.push_back(name + ": no such description");
        return json::object();
    }
    json d = file_[group_][name];
    if (!d.is_object()) {
        errors.push_back(name + ": a description must be an object");
        return json::object();
    }
    if (d.contains("extends")) {
        // A circle is recognised only by its length: nine links in a row pass, a tenth reports the
        // error and ends the recursion.
        if (depth > 8) {
            errors.push_back(name + ": \"extends\" goes round in a circle");
            return json::object();
        }
        json base = Resolve(d["extends"].get<std::string>(), errors, depth + 1);
        json mats = base.contains("materials") ? base["materials"] : json::object();
        json own = d.contains("materials") ? d["materials"] : json::object();
        for (auto& [k, v] : own.items()) mats[k] = v;
        // Keys are replaced whole, so a child's "parts" or "shapes" drops the base's. Whatever the
        // child does not name is inherited, "helper" included: a child of a helper must set it to
        // false for propgen to write it.
        for (auto& [k, v] : d.items())
            if (k != "extends" && k != "materials" && k != "extraShapes") base[k] = v;
        base["materials"] = mats;
        // Appended last, so these shapes join the inherited list, or the child's own "shapes" when
        // it has replaced that list.
        if (d.contains("extraShapes"))
            for (auto& s : d["extraShapes"]) base["shapes"].push_back(s);
        return base;
    }
    return d;
}

// The matrix outer carries this description's space into the model's, and intoPart, when not
// empty, overrides the part its plain shapes ask for. Meshes and materials accumulate in out and
// materials across the recursion.
void ModelLibrary::AddShapes(const json& desc, const eng::Mat4& outer, std::map<std::string, std::map<std::string, Piece>>& out,
                             json& materials, std::vector<std::string>& errors, int depth, const std::string& intoPart) const {
    // An included description brings its own materials; the includer's win on a clash.
    if (desc.contains("materials") && desc["materials"].is_object())
        for (auto& [k, v] : desc["materials"].items())
            if (!materials.contains(k)) materials[k] = v;
    if (!desc.contains("shapes") || !desc["shapes"].is_array()) {
        errors.push_back("a description needs a \"shapes\" list");
        return;
    }
    for (auto& s : desc["shapes"]) {
        if (!s.is_object()) {
            errors.push_back("a shape must be an object");
            continue;
        }
        // Copies: by default each one moved by one more step about the model's origin
        // (spokes, wedges, rows); with "space": "local" the step follows the previous copy
        // (a finger bending joint by joint, a chain).
        int count = 1;
        eng::Mat4 step(1);
        bool local = false;
        if (s.contains("repeat")) {
            // A count of 0 still gives one copy and 600 gives 512.
            count = std::clamp(s["repeat"].value("count", 1), 1, 512);
            step = ShapeTransform(s["repeat"]);
            local = s["repeat"].value("space", "parent") == "local";
        }
        eng::Mat4 own = ShapeTransform(s);
        std::vector<eng::Mat4> copies;
        eng::Mat4 acc(1);
        // The side on which the step is multiplied decides its centre. For a shape at [1, 0, 0]
        // and a step of 180 degrees about y, the second copy lands at [-1, 0, 0] by default, but
        // with "local" it stays at [1, 0, 0] and turns in place.
        for (int i = 0; i < count; ++i, acc = acc * step) copies.push_back(local ? outer * own * acc : outer * acc * own);
        if (s.contains("include")) {
            if (depth > 8) {
                errors.push_back("includes nest too deep");
                continue;
            }
            // Resolve starts again at depth 0 here, so "extends" chains and nested includes are
            // limited separately.
            json inc = Resolve(s["include"].get<std::string>(), errors);
            // A nested include's own "part" wins over the one handed down, unlike a plain shape's.
            for (auto& t : copies) AddShapes(inc, t, out, materials, errors, depth + 1, s.value("part", intoPart));
            continue;
        }
        MeshData shape = BuildShape(s, errors);
        if (shape.vertices.empty()) continue;
        // An include tagged with a part puts everything it brings into that part.
        std::string part = intoPart.empty() ? s.value("part", "body") : intoPart, mat = s.value("mat", "default");
        for (auto& t : copies) {
            // Transform changes the mesh in place, so each copy starts from the untouched shape.
            MeshData copy = shape;
            MeshBuilder::Transform(copy, t);
            MeshBuilder::Append(out[part][mat].mesh, copy);
        }
    }
}

namespace {

// Leaves v as it was when j is not an array of three.
bool Vec3From(const json& j, Vec3& v) {
    if (!j.is_array() || j.size() != 3) return false;
    for (size_t i = 0; i < 3; ++i) v[int(i)] = j[i].get<float>();
    return true;
}

}  // namespace

BuiltModel ModelLibrary::Build(const std::string& name, std::vector<std::string>& errors) const {
    BuiltModel built;
    std::vector<std::string> errs;
    json desc = Resolve(name, errs);
    // Read before the error check, so that propgen still has the view when it puts a placeholder
    // in the model's place.
    built.view = desc.value("view", json::object());
    std::map<std::string, std::map<std::string, Piece>> pieces;  // part → material → mesh
    if (!errs.empty() || desc.empty()) {
        for (auto& e : errs) errors.push_back(name + ": " + e);
        return built;
    }
    json own = json::object();
    AddShapes(desc, eng::Mat4(1), pieces, own, errs, 0, "");
    for (auto& e : errs) errors.push_back(name + ": " + e);
    if (pieces.empty()) {
        errors.push_back(name + ": no shapes");
        return built;
    }

    auto model = std::make_shared<eng::Model>();
    // Materials: the description's own, then the file's shared ones.
    json shared = file_.value("materials", json::object());
    std::map<std::string, uint32_t> matIndex;
    // Adds a material the first time a submesh asks for it and returns the same index afterwards,
    // so described but unused materials stay out of the model. An undescribed "default" is grey
    // without an error.
    auto material = [&](const std::string& m) -> uint32_t {
        if (auto it = matIndex.find(m); it != matIndex.end()) return it->second;
        json d = own.contains(m) ? own[m] : shared.contains(m) ? shared[m] : json();
        eng::ModelMaterial mm;
        mm.name = m;
        mm.roughness = 0.6f;
        if (d.is_null()) {
            if (m != "default") errors.push_back(name + ": material \"" + m + "\" is not described: grey");
            mm.baseColor = {0.7f, 0.7f, 0.7f, 1};
        } else {
            eng::Color c;
            if (d.contains("color") && !ParseColor(d["color"], c)) errors.push_back(name + ": bad colour of " + m);
            else if (d.contains("color")) mm.baseColor = c;
            if (d.contains("emissive") && ParseColor(d["emissive"], c)) mm.emissive = c;
            mm.roughness = d.value("roughness", 0.6f);
            mm.metallic = d.value("metallic", 0.0f);
            // Needs baseColor set above: without an explicit "transparent", an alpha of 0.5 makes
            // the material transparent and an alpha of 1 does not.
            mm.transparent = d.value("transparent", mm.baseColor.a < 0.99f);
            mm.doubleSided = d.value("doubleSided", false);
            if (d.contains("texture")) {
                if (d["texture"].is_string()) {
                    mm.texture = d["texture"].get<std::string>();
                } else {
                    std::vector<std::string> perr;
                    Canvas cv = Paint(d["texture"], perr);
                    for (auto& e : perr) errors.push_back(name + ": " + m + ": " + e);
                    // Model "coin" with material "label" gives "Textures/Props/coin_label"; the
                    // caller adds ".png" when it writes the bytes.
                    GeneratedTexture t{textureFolder_ + "/" + name + "_" + m, EncodePng(cv)};
                    mm.texture = t.resourcePath;
                    built.textures.push_back(std::move(t));
                }
            }
        }
        matIndex[m] = uint32_t(model->materials.size());
        model->materials.push_back(mm);
        return matIndex[m];
    };

    // Whole-model bounds decide the re-centring.
    Vec3 lo(1e30f), hi(-1e30f);
    for (auto& [part, mats] : pieces)
        for (auto& [m, p] : mats)
            for (auto& v : p.mesh.vertices) {
                lo = glm::min(lo, v.position);
                hi = glm::max(hi, v.position);
            }
    std::string centre = desc.value("center", "bounds");
    Vec3 shift(0);
    // For y from 0.5 to 2, "bounds" shifts by -1.25 and "bottom" by -0.5. An unknown word is
    // reported and shifts nothing.
    if (centre == "bounds") shift = -(lo + hi) * 0.5f;
    else if (centre == "bottom") shift = Vec3(-(lo.x + hi.x) * 0.5f, -lo.y, -(lo.z + hi.z) * 0.5f);
    else if (centre != "none") errors.push_back(name + ": center must be bounds, bottom or none");

    json partOptions = desc.value("parts", json::object());
    // "body" first, the others in name order.
    std::vector<std::string> order;
    if (pieces.count("body")) order.push_back("body");
    for (auto& [part, mats] : pieces)
        if (part != "body") order.push_back(part);
    for (auto& partName : order) {
        auto& mats = pieces[partName];
        eng::ModelPart part;
        part.name = partName;
        Vec3 plo(1e30f), phi(-1e30f);
        for (auto& [m, p] : mats)
            for (auto& v : p.mesh.vertices) {
                plo = glm::min(plo, v.position + shift);
                phi = glm::max(phi, v.position + shift);
            }
        // The body turns about the model origin; other parts about their centre unless told.
        Vec3 pivot = partName == "body" ? Vec3(0) : (plo + phi) * 0.5f;
        if (partOptions.contains(partName) && partOptions[partName].contains("pivot")) {
            Vec3 p;
            // The pivot is written in the description's coordinates, so it needs the same shift as
            // the vertices.
            if (Vec3From(partOptions[partName]["pivot"], p)) pivot = p + shift;
            else errors.push_back(name + ": pivot of " + partName + " must be [x, y, z]");
        }
        part.pivot = pivot;
        for (auto& [m, p] : mats) {
            uint32_t mi = material(m);
            // Each piece's indices count from 0. After a first material with 24 vertices, index 0
            // of the second becomes 24.
            uint32_t base = uint32_t(part.vertices.size());
            eng::ModelSubMesh sm{uint32_t(part.indices.size()), uint32_t(p.mesh.indices.size()), mi};
            for (auto v : p.mesh.vertices) {
                // Vertices are stored relative to the pivot. With a shift of -0.02 and a described
                // pivot at 0.05, part.pivot is 0.03 and a vertex at 0.06 is stored as 0.01.
                v.position += shift - pivot;
                part.vertices.push_back(v);
            }
            for (uint32_t i : p.mesh.indices) part.indices.push_back(base + i);
            part.submeshes.push_back(sm);
        }
        lightmap::SplitCharts(part);  // each vertex in one lightmap chart
        model->parts.push_back(std::move(part));
    }
    // Needs all the parts in place; propgen sizes its prop colliders from these bounds.
    model->ComputeBounds();
    built.model = model;
    return built;
}

}  // namespace tools
