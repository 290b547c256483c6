/*
 * Turns one manifest entry into an engine model: it reads an OBJ and its material libraries out of
 * a zip, fits it to the catalogue size, sorts its faces into movable parts and gathers its
 * textures. ArchiveCache owns the opened archives and parsed catalogues and lends out raw
 * pointers. LoadObj is the shared first stage of both the object listing and the import, so both
 * see the same placement. The import then runs in a fixed order: part slots, triangles, winding,
 * materials, and last the parts with their vertices. Problems that do not stop it are gathered as
 * warnings.
 */
#include "tools/modelimport/Importer.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <unordered_map>

#include "tools/modelimport/LightmapCharts.h"
#include "tools/modelimport/MeshCleanup.h"
#include "tools/modelimport/ObjReader.h"
#include "tools/modelimport/Triangulate.h"

namespace tools {

using eng::Vec2;
using eng::Vec3;

// ---------------------------------------------------------------- archives

const ZipArchive* ArchiveCache::Archive(const std::string& name, std::string& error) {
    // The cache keeps ownership and callers get a plain pointer. A failed open is stored as null,
    // so a broken archive is tried once and not opened again for each model in it.
    auto it = archives_.find(name);
    if (it != archives_.end()) return it->second.get();
    auto zip = std::make_unique<ZipArchive>();
    if (!zip->Open(folder_ + "/" + name)) {
        error = zip->error();
        archives_[name] = nullptr;
        return nullptr;
    }
    return (archives_[name] = std::move(zip)).get();
}

// Goes through Archive, so the zip is opened at most once whichever of the two is asked first. An
// archive without the properties file is remembered as null, while the entry count from Read is
// ignored: a catalogue with no entries is still returned.
const FurnitureCatalog* ArchiveCache::Catalog(const std::string& name, std::string& error) {
    auto it = catalogs_.find(name);
    if (it != catalogs_.end()) return it->second.get();
    const ZipArchive* zip = Archive(name, error);
    if (!zip) return nullptr;
    auto text = zip->Read("PluginFurnitureCatalog.properties");
    if (!text) {
        error = zip->error();
        catalogs_[name] = nullptr;
        return nullptr;
    }
    auto cat = std::make_unique<FurnitureCatalog>();
    cat->Read(*text);
    return (catalogs_[name] = std::move(cat)).get();
}

namespace {

// ---------------------------------------------------------------- paths

std::string DirOf(const std::string& path) {
    // The trailing slash is kept so a file name can be appended directly: "scopia/door/door.obj"
    // gives "scopia/door/", and a path without a slash gives "".
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Accepts both kinds of slash because it is also given raw map names from material files, which
// may hold Windows paths.
std::string BaseName(const std::string& path) {
    size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// dir + relative, with '\' as '/', "./" and "../" resolved.
std::string JoinPath(const std::string& dir, std::string rel) {
    std::replace(rel.begin(), rel.end(), '\\', '/');
    std::vector<std::string> parts;
    std::string all = dir + rel;
    size_t start = 0;
    // "scopia/door/" with "..\tex\wood.jpg" becomes the pieces scopia, door, .., tex, wood.jpg;
    // ".." removes door, leaving "scopia/tex/wood.jpg". A ".." with nothing left to remove is
    // ignored. Empty pieces vanish, so a leading slash in the relative part does not lead back to
    // the root: it still lands under dir.
    while (start <= all.size()) {
        size_t slash = all.find('/', start);
        std::string piece = all.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (piece == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!piece.empty() && piece != ".") {
            parts.push_back(piece);
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    std::string out;
    for (auto& p : parts) out += (out.empty() ? "" : "/") + p;
    return out;
}

std::string Lower(std::string s) {
    // The cast matters: std::tolower is undefined for negative values, which a plain char can hold
    // for non-ASCII bytes.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string SafeStem(const std::string& file) {
    // Only the last extension goes, and other dots become underscores: "wood oak.v2.jpg" gives
    // "wood_oak_v2". A name such as ".jpg" leaves nothing, hence the fallback name.
    std::string stem = BaseName(file);
    size_t dot = stem.rfind('.');
    if (dot != std::string::npos) stem.resize(dot);
    for (char& c : stem)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) c = '_';
    return stem.empty() ? "texture" : stem;
}

// ---------------------------------------------------------------- placement

// The catalogue's rotation, then each axis scaled to the catalogue size, centred on x and z,
// bottom at y = 0; z mirrored into our left-handed space.
struct Placement {
    // Row-major, as Rotate reads it; the identity stands when the manifest gives no rotation.
    float rot[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    Vec3 center{0};
    float bottom = 0;
    Vec3 scale{0.01f};

    Vec3 Rotate(const Vec3& p) const {
        return {rot[0] * p.x + rot[1] * p.y + rot[2] * p.z, rot[3] * p.x + rot[4] * p.y + rot[5] * p.z,
                rot[6] * p.x + rot[7] * p.y + rot[8] * p.z};
    }
    Vec3 Place(const Vec3& p) const {
        // Rotation must come first: center, bottom and scale are all measured along the rotated
        // axes. Negating z is a mirror, so it also reverses the winding of every face, which
        // ImportModel has to undo.
        Vec3 r = Rotate(p);
        return {(r.x - center.x) * scale.x, (r.y - bottom) * scale.y, -(r.z - center.z) * scale.z};
    }
    Vec3 PlaceNormal(const Vec3& n) const {
        // Normals take no translation, and dividing by the scale keeps them perpendicular to a
        // stretched surface. With scale (2, 1, 1) the normal (1, 1, 0) becomes (0.5, 1, 0) before
        // normalising, while the surface direction (1, -1, 0) becomes (2, -1, 0); their dot
        // product stays 0. A zero normal stays zero instead of being divided by its length.
        Vec3 r = Rotate(n);
        Vec3 m(r.x / scale.x, r.y / scale.y, -r.z / scale.z);  // inverse transpose of the scale
        float len = glm::length(m);
        return len > 0 ? m / len : Vec3(0);
    }
};

// What LoadObj hands on: the parsed file in its own coordinates, with the placement to apply to
// it. Positions in obj are never moved; users call Place on them.
struct LoadedObj {
    ObjData obj;
    Placement place;
    std::string dir;
    std::vector<bool> dropped;  // per group
};

// Fails, with the reason in error, when the archive or OBJ cannot be read or has no faces. A
// missing material library is only a warning, since the shape can still be imported without it.
bool LoadObj(const ModelEntry& entry, ArchiveCache& archives, LoadedObj& out, std::vector<std::string>& warnings,
             std::string& error) {
    const ZipArchive* zip = archives.Archive(entry.archive, error);
    if (!zip) return false;
    auto text = zip->Read(entry.path);
    if (!text) {
        error = zip->error();
        return false;
    }
    out.obj = ReadObj(*text);
    out.dir = DirOf(entry.path);
    for (auto& lib : out.obj.mtllibs) {
        std::string file = JoinPath(out.dir, lib);
        if (!zip->Contains(file)) {
            warnings.push_back("material library " + lib + " is missing");
            continue;
        }
        if (auto mtl = zip->Read(file)) ReadMtl(*mtl, out.obj);
    }
    if (out.obj.badLines) warnings.push_back(std::to_string(out.obj.badLines) + " unreadable OBJ lines skipped");
    if (out.obj.badIndices) warnings.push_back(std::to_string(out.obj.badIndices) + " faces with bad indices dropped");
    // Without a face the box below would keep its inverted start values and give a meaningless
    // scale and centre.
    if (out.obj.faces.empty()) {
        error = entry.path + " has no faces";
        return false;
    }

    Placement& pl = out.place;
    // Has to be set before the box is measured, because the catalogue size applies to the rotated
    // model.
    if (entry.rotation) std::copy(entry.rotation->begin(), entry.rotation->end(), pl.rot);
    // The catalogue size covers every face of the file, dropped objects included.
    Vec3 lo(1e30f), hi(-1e30f);
    // Measures through the face corners rather than the position list, so positions that no face
    // uses cannot enlarge the box.
    for (auto& f : out.obj.faces)
        for (auto& c : f.corners) {
            Vec3 r = pl.Rotate(out.obj.positions[size_t(c.v)]);
            lo = glm::min(lo, r);
            hi = glm::max(hi, r);
        }
    Vec3 extent = hi - lo;
    Vec3 target = entry.sizeCm * 0.01f;
    // Each axis is scaled on its own, so the proportions may change. A model 45 units wide with a
    // catalogue width of 90 cm gets 0.9 / 45 = 0.02. An axis with no thickness, such as a flat
    // panel's, would divide by zero and takes the plain centimetre-to-metre factor instead.
    for (int i = 0; i < 3; ++i) pl.scale[i] = extent[i] > 1e-9f ? target[i] / extent[i] : 0.01f;
    pl.center = (lo + hi) * 0.5f;
    pl.bottom = lo.y;

    // Groups are marked rather than removed, so the group numbers held by the faces stay valid.
    out.dropped.assign(out.obj.groups.size(), false);
    for (size_t g = 0; g < out.obj.groups.size(); ++g)
        for (auto& pattern : entry.drop)
            if (GlobMatch(pattern, out.obj.groups[g])) out.dropped[g] = true;
    return true;
}

// ---------------------------------------------------------------- parts

struct PartSlot {
    std::string name;
    PivotRule pivot;
    int autoHinge = -1;  // library hinge number for auto parts
};

// "sweethome3d_opening_on_hinge_12_door" → 12 (kind "hinge"), or -1.
int LibraryOpening(const std::string& group, std::string& kind) {
    // The prefix must start the name and at least one digit must follow it; whatever comes after
    // the digits is ignored. "sweethome3d_opening_on_rail_3" gives 3 with kind "rail". kind is
    // written only on a match.
    static const char* kinds[] = {"hinge", "rail"};
    for (const char* k : kinds) {
        std::string prefix = std::string("sweethome3d_opening_on_") + k + "_";
        if (group.rfind(prefix, 0) != 0) continue;
        size_t i = prefix.size(), j = i;
        while (j < group.size() && std::isdigit(static_cast<unsigned char>(group[j]))) ++j;
        if (j == i) continue;
        kind = k;
        return std::atoi(group.substr(i, j - i).c_str());
    }
    return -1;
}

// One triangle in placed space, metres and left-handed. fn holds the file's normals, which serve
// only to judge the winding, and hasFileNormals is true only if all three corners have one. A
// material of -1 means none; part is an index into the slot list, with 0 the body.
struct Tri {
    Vec3 p[3];
    Vec2 uv[3];
    Vec3 fn[3];
    bool hasFileNormals = false;
    int material = -1;
    int group = 0;
    int part = 0;
};

// Centre of the bounding box, not the average of the corners, so a finely divided end of a hinge
// does not pull the pivot towards itself.
Vec3 BoxCentre(const std::vector<Tri>& tris, const std::vector<size_t>& which) {
    Vec3 lo(1e30f), hi(-1e30f);
    for (size_t t : which)
        for (auto& p : tris[t].p) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
    return (lo + hi) * 0.5f;
}

// ---------------------------------------------------------------- materials

float RoughnessFromShininess(float ns) { return 1.0f - 0.6f * std::clamp(ns / 200.0f, 0.0f, 1.0f); }

// Lives for one import. Failures are remembered as well as successes, so a file named by several
// materials is decoded once and warned about once. files holds only usable textures.
struct TextureSet {
    std::map<std::string, std::string> byArchivePath;  // archive path → resource path ("" = unusable)
    std::vector<TextureFile> files;
};

// Finds, checks and (if needed) converts the texture a material names; "" when unusable.
std::string CarryTexture(const std::string& modelName, const std::string& dir, const std::string& map,
                         const ZipArchive& zip, TextureSet& set, std::vector<std::string>& warnings) {
    std::string file = JoinPath(dir, map);
    if (!zip.Contains(file)) {
        std::string alt = dir + BaseName(map);  // absolute paths from the author's machine
        if (zip.Contains(alt)) file = alt;
    }
    // Looked up after the fallback above, so a relative and an absolute spelling of the same file
    // share one entry.
    if (auto it = set.byArchivePath.find(file); it != set.byArchivePath.end()) return it->second;
    // Creates the entry at once, as "". The reference stays good because std::map does not move
    // its elements, and each return below stores the final answer through it.
    std::string& res = set.byArchivePath[file];
    auto bytes = zip.Contains(file) ? zip.Read(file) : std::nullopt;
    if (!bytes) {
        warnings.push_back("texture " + map + " is missing: the material keeps its colour");
        return res = "";
    }
    int w = 0, h = 0, comp = 0;
    auto data = reinterpret_cast<const stbi_uc*>(bytes->data());
    // Reads only the image header, which is enough to reject files that stb_image does not
    // recognise before they are carried on.
    if (!stbi_info_from_memory(data, int(bytes->size()), &w, &h, &comp)) {
        warnings.push_back("texture " + map + " cannot be decoded: the material keeps its colour");
        return res = "";
    }
    // A name without a dot gives an empty extension and so takes the conversion branch.
    std::string ext = Lower(file.substr(file.rfind('.') == std::string::npos ? file.size() : file.rfind('.')));
    TextureFile out;
    std::string stem = SafeStem(file);
    // Two files of the same stem (wood.jpg, wood.png) must not meet under one resource path.
    std::string path = "Textures/Models/" + modelName + "/" + stem;
    for (int n = 2; std::any_of(set.files.begin(), set.files.end(), [&](auto& f) { return f.resourcePath == path; }); ++n)
        path = "Textures/Models/" + modelName + "/" + stem + "_" + std::to_string(n);
    // The resource path carries no extension; that travels separately in TextureFile. This is why
    // wood.jpg and wood.png would collide, and why the second becomes "wood_2".
    out.resourcePath = path;
    if (ext == ".jpg" || ext == ".jpeg" || ext == ".png") {
        out.extension = ext == ".jpeg" ? ".jpg" : ext;
        out.bytes = std::move(*bytes);
    } else {
        // Other formats (bmp, gif, tga) become PNG: the engine reads PNG and JPEG.
        stbi_uc* px = stbi_load_from_memory(data, int(bytes->size()), &w, &h, &comp, 4);
        if (!px) {
            warnings.push_back("texture " + map + " cannot be decoded: the material keeps its colour");
            return res = "";
        }
        // stb hands the PNG over through a callback, possibly in several pieces, so each is
        // appended. The load forced four channels, which makes a row w * 4 bytes whatever the
        // source held.
        std::string png;
        stbi_write_png_to_func(
            [](void* ctx, void* d, int size) { static_cast<std::string*>(ctx)->append(static_cast<char*>(d), size_t(size)); },
            &png, w, h, 4, px, w * 4);
        // Only after the write, which reads from these pixels.
        stbi_image_free(px);
        out.extension = ".png";
        out.bytes = std::move(png);
    }
    set.files.push_back(std::move(out));
    return res = path;
}

}  // namespace

// ---------------------------------------------------------------- listing

std::vector<ObjectInfo> ListObjects(const ModelEntry& entry, ArchiveCache& archives, std::string& error) {
    // Lists the objects with their boxes in placed space, the same space the manifest's part boxes
    // are tested in. Dropped objects are listed too, and loading warnings are not passed on. On
    // failure the list is empty and error holds the reason.
    std::vector<ObjectInfo> out;
    LoadedObj lo;
    std::vector<std::string> warnings;
    if (!LoadObj(entry, archives, lo, warnings, error)) return out;
    out.resize(lo.obj.groups.size());
    for (size_t g = 0; g < out.size(); ++g) {
        out[g].name = lo.obj.groups[g];
        // An inverted box, so the first corner sets both ends.
        out[g].min = Vec3(1e30f);
        out[g].max = Vec3(-1e30f);
    }
    for (auto& f : lo.obj.faces) {
        ObjectInfo& info = out[size_t(f.group)];
        info.faces++;
        for (auto& c : f.corners) {
            Vec3 p = lo.place.Place(lo.obj.positions[size_t(c.v)]);
            info.min = glm::min(info.min, p);
            info.max = glm::max(info.max, p);
        }
    }
    // Done last because the faces address the list by group number until here. It also removes the
    // boxes that were never filled.
    out.erase(std::remove_if(out.begin(), out.end(), [](auto& o) { return o.faces == 0; }), out.end());
    return out;
}

// ---------------------------------------------------------------- import

ImportResult ImportModel(const ModelEntry& entry, ArchiveCache& archives) {
    // On failure the result comes back without a model and the reason is the last warning;
    // result.model is set only at the very end.
    ImportResult result;
    auto& warnings = result.warnings;
    std::string error;
    LoadedObj lo;
    if (!LoadObj(entry, archives, lo, warnings, error)) {
        warnings.push_back(error);
        return result;
    }
    const ObjData& obj = lo.obj;
    const ZipArchive* zip = archives.Archive(entry.archive, error);

    // Check the manifest against the library's own catalogue.
    if (const FurnitureCatalog* cat = archives.Catalog(entry.archive, error)) {
        if (const CatalogEntry* e = cat->FindByModel(entry.path)) {
            // Width, height, depth become x, y, z, the order of sizeCm. The tolerance is on the
            // length of the whole difference: 0.3 cm off on each axis gives about 0.52 and warns.
            // These checks never change the import, which goes by the manifest.
            Vec3 lib(e->width, e->height, e->depth);
            if (glm::length(lib - entry.sizeCm) > 0.5f)
                warnings.push_back("size differs from the catalogue's " + std::to_string(e->width) + " x " +
                                   std::to_string(e->height) + " x " + std::to_string(e->depth) + " cm");
            // A rotation present on one side only counts as a difference. The second test is
            // reached only when both or neither exist, so reading entry.rotation there is sound.
            if (e->modelRotation.has_value() != entry.rotation.has_value() ||
                (e->modelRotation && *e->modelRotation != *entry.rotation))
                warnings.push_back("rotation differs from the catalogue's modelRotation");
            if (!e->creator.empty() && e->creator != entry.creator)
                warnings.push_back("creator differs from the catalogue's \"" + e->creator + "\"");
        } else {
            warnings.push_back("the archive's catalogue does not list " + entry.path);
        }
    }

    // Part slots: 0 = body, then the manifest's parts, then library openings as found.
    std::vector<PartSlot> slots{{"body", {PivotRule::Kind::Origin, Vec3(0), {0, 0, 0}, ""}, -1}};
    // The order is relied on below: manifest part i must sit in slot i + 1, both when faces are
    // assigned and when an empty part is reported.
    for (auto& p : entry.parts) slots.push_back({p.name, p.pivot, -1});
    std::vector<int> groupAutoPart(obj.groups.size(), -1);
    if (entry.autoParts) {
        for (size_t g = 0; g < obj.groups.size(); ++g) {
            std::string kind;
            int n = LibraryOpening(obj.groups[g], kind);
            if (n < 0) continue;
            std::string name = "opening_on_" + kind + "_" + std::to_string(n);
            int slot = -1;
            // Several objects of one opening share a slot. The search includes the manifest's
            // parts, so a manifest part named "opening_on_hinge_1" takes in that opening's objects
            // and keeps its own pivot rule.
            for (size_t s = 0; s < slots.size(); ++s)
                if (slots[s].name == name) slot = int(s);
            if (slot < 0) {
                PivotRule pv;
                pv.kind = kind == "hinge" ? PivotRule::Kind::Hinge : PivotRule::Kind::Center;
                if (kind == "hinge") pv.hingeObjects = "sweethome3d_hinge_" + std::to_string(n) + "*";
                slot = int(slots.size());
                slots.push_back({name, pv, n});
            }
            groupAutoPart[g] = slot;
        }
    }

    // Polygons → triangles in our space.
    std::vector<Tri> tris;
    std::vector<Vec3> pts;
    for (auto& f : obj.faces) {
        // Skipped before counting, so result.polygons covers only faces that are kept.
        if (lo.dropped[size_t(f.group)]) continue;
        result.polygons++;
        // Mirroring z turns the winding over; reversing the corners turns it back.
        std::vector<ObjCorner> corners(f.corners.rbegin(), f.corners.rend());
        pts.clear();
        Vec3 centre(0);
        for (auto& c : corners) {
            pts.push_back(lo.place.Place(obj.positions[size_t(c.v)]));
            centre += pts.back();
        }
        // The average of the corners decides the box test, so a face that straddles the edge of a
        // box goes wholly to one side and is never cut.
        centre /= float(pts.size());
        int part = 0;
        for (size_t s = 0; s < entry.parts.size() && part == 0; ++s) {
            const PartEntry& ps = entry.parts[s];
            // A part without name patterns accepts any name, and one without a box accepts any
            // place. Several patterns are alternatives, but name and box must both hold. The loop
            // stops at the first part that matches, so the manifest's order decides overlaps.
            bool byName = ps.objects.empty();
            for (auto& pattern : ps.objects) byName = byName || GlobMatch(pattern, obj.groups[size_t(f.group)]);
            bool byBox = !ps.box || (glm::all(glm::greaterThanEqual(centre, ps.box->first)) &&
                                     glm::all(glm::lessThanEqual(centre, ps.box->second)));
            if (byName && byBox) part = int(s) + 1;
        }
        // Library openings take only what no manifest part has claimed.
        if (part == 0 && groupAutoPart[size_t(f.group)] >= 0) part = groupAutoPart[size_t(f.group)];

        for (const Triangle& t : Triangulate(pts)) {
            Tri tri;
            tri.material = f.material;
            tri.group = f.group;
            tri.part = part;
            tri.hasFileNormals = true;
            for (int k = 0; k < 3; ++k) {
                // Triangulate answers indices into pts. corners has the same reversed order, so
                // one index fetches position, uv and normal of the same corner.
                const ObjCorner& c = corners[size_t(t[size_t(k)])];
                tri.p[k] = pts[size_t(t[size_t(k)])];
                tri.uv[k] = c.vt >= 0 ? obj.uvs[size_t(c.vt)] : Vec2(0);
                if (c.vn >= 0) tri.fn[k] = lo.place.PlaceNormal(obj.normals[size_t(c.vn)]);
                else tri.hasFileNormals = false;
            }
            // Slivers are dropped here, before the edge and volume tests and the normals are
            // worked out from the triangles.
            if (IsDegenerate(tri.p[0], tri.p[1], tri.p[2])) {
                result.degenerate++;
                continue;
            }
            tris.push_back(tri);
        }
    }
    if (tris.empty()) {
        warnings.push_back("no triangles left after clean-up");
        return result;
    }

    // Orientation and open shells, object by object.
    std::vector<std::vector<size_t>> byGroup(obj.groups.size());
    // Winding is judged per object, since one file can mix objects that face outwards with others
    // turned inside out.
    for (size_t t = 0; t < tris.size(); ++t) byGroup[size_t(tris[t].group)].push_back(t);
    std::vector<bool> materialOpen(obj.materials.size() + 1, false);  // last slot: no material
    for (auto& list : byGroup) {
        if (list.empty()) continue;
        std::vector<Vec3> corners;
        for (size_t t : list) corners.insert(corners.end(), tris[t].p, tris[t].p + 3);
        bool closed = OpenEdgeCount(corners) == 0;
        bool flip = false;
        if (closed) {
            // A closed shell needs no normals from the file: a negative volume means its faces
            // point inwards.
            flip = SignedVolume(corners) < 0;
        } else {
            // Open: trust the file's normals where it has them.
            int agree = 0, disagree = 0;
            for (size_t t : list) {
                if (!tris[t].hasFileNormals) continue;
                // The cross product gives the direction the winding implies, and only the sign of
                // its dot product with the summed file normals counts. The majority decides for
                // the whole object. A tie, including an object with no normals at all, leaves the
                // winding as it is.
                Vec3 n = glm::cross(tris[t].p[1] - tris[t].p[0], tris[t].p[2] - tris[t].p[0]);
                float d = glm::dot(n, tris[t].fn[0] + tris[t].fn[1] + tris[t].fn[2]);
                (d >= 0 ? agree : disagree)++;
            }
            flip = disagree > agree;
            for (size_t t : list) {
                int m = tris[t].material;
                // Open shells can be seen from behind, so their materials become double-sided. The
                // mark belongs to the material, so closed objects using it become double-sided
                // too.
                materialOpen[m < 0 ? obj.materials.size() : size_t(m)] = true;
            }
        }
        if (flip) {
            result.flippedShells++;
            for (size_t t : list) {
                // Position, uv and normal of a corner move together. This has to happen before
                // CreaseNormals, which is given only the corners and so depends on the winding
                // settled here.
                std::swap(tris[t].p[1], tris[t].p[2]);
                std::swap(tris[t].uv[1], tris[t].uv[2]);
                std::swap(tris[t].fn[1], tris[t].fn[2]);
            }
        }
    }

    // Materials actually used, in first-use order.
    auto model = std::make_shared<eng::Model>();
    TextureSet textures;
    // From OBJ material number to index in the model; -1, no material, gets an entry of its own.
    // Materials that no remaining triangle uses are never created.
    std::map<int, uint32_t> materialIndex;
    for (auto& t : tris) {
        if (materialIndex.count(t.material)) continue;
        eng::ModelMaterial mm;
        if (t.material < 0) {
            mm.name = "default";
            mm.baseColor = {0.7f, 0.7f, 0.7f, 1};
        } else {
            const ObjMaterial& om = obj.materials[size_t(t.material)];
            mm.name = om.name;
            if (!om.declared) warnings.push_back("material " + om.name + " is used but never defined: grey");
            std::string tex = om.diffuseMap.empty() || !zip ? ""
                                                            : CarryTexture(entry.name, lo.dir, om.diffuseMap, *zip, textures, warnings);
            mm.texture = tex;
            Vec3 kd = om.declared ? om.diffuse : Vec3(0.7f);
            // A texture carries the colour; the exporters' grey Kd beside it only darkens it.
            mm.baseColor = tex.empty() ? eng::Color(kd.r, kd.g, kd.b, om.opacity) : eng::Color(1, 1, 1, om.opacity);
            mm.emissive = {om.emissive.r, om.emissive.g, om.emissive.b, 1};
            // Shininess 0 gives roughness 1.0, 100 gives 0.7, and 200 or more gives 0.4, the
            // lowest this mapping reaches.
            mm.roughness = RoughnessFromShininess(om.shininess);
            mm.transparent = om.opacity < 0.99f;
        }
        mm.doubleSided = entry.doubleSided || materialOpen[t.material < 0 ? obj.materials.size() : size_t(t.material)];
        for (auto& [pattern, o] : entry.materials) {
            // Every matching pattern is applied in turn, and only the fields it sets. Where two
            // patterns set the same field, the later one wins.
            if (!GlobMatch(pattern, mm.name)) continue;
            if (o.baseColor) mm.baseColor = *o.baseColor;
            if (o.emissive) mm.emissive = *o.emissive;
            if (o.roughness) mm.roughness = *o.roughness;
            if (o.metallic) mm.metallic = *o.metallic;
            if (o.doubleSided) mm.doubleSided = *o.doubleSided;
            if (o.transparent) mm.transparent = *o.transparent;
            if (o.texture) mm.texture = *o.texture;
        }
        // Runs after the overrides so that an alpha set there counts too. It also outranks an
        // override that sets transparent to false.
        if (mm.baseColor.a < 0.99f) mm.transparent = true;
        materialIndex[t.material] = uint32_t(model->materials.size());
        model->materials.push_back(mm);
    }
    // An override may have replaced a texture that was already carried, so only those a finished
    // material still names are passed on.
    for (auto& f : textures.files) {
        bool used = false;
        for (auto& m : model->materials) used = used || m.texture == f.resourcePath;
        if (used) result.textures.push_back(f);
    }

    // Parts: pivot, crease normals, shared vertices, one submesh per material.
    for (size_t s = 0; s < slots.size(); ++s) {
        std::vector<size_t> mine;
        for (size_t t = 0; t < tris.size(); ++t)
            if (tris[t].part == int(s)) mine.push_back(t);
        // Only manifest parts are reported, since an empty one suggests a pattern or box that
        // misses. An opening's slot can be empty simply because its object was dropped.
        if (mine.empty()) {
            if (s > 0 && s <= entry.parts.size())
                warnings.push_back("part " + slots[s].name + " matched no faces");
            continue;
        }
        const PivotRule& pv = slots[s].pivot;
        Vec3 lo3(1e30f), hi3(-1e30f);
        for (size_t t : mine)
            for (auto& p : tris[t].p) {
                lo3 = glm::min(lo3, p);
                hi3 = glm::max(hi3, p);
            }
        Vec3 pivot(0);
        switch (pv.kind) {
            case PivotRule::Kind::Origin: pivot = Vec3(0); break;
            case PivotRule::Kind::Center: pivot = (lo3 + hi3) * 0.5f; break;
            case PivotRule::Kind::Point: pivot = pv.point; break;
            case PivotRule::Kind::Anchor:
                // Each axis chooses for itself: 2 takes the given point, a negative value the low
                // side, any other positive value the high side, and 0 the middle. Anchor (-1, 0,
                // 2) on a part spanning x 0 to 0.9 and y 0 to 2, with point z 0.05, gives (0, 1,
                // 0.05).
                for (int i = 0; i < 3; ++i)
                    pivot[i] = pv.anchor[i] == 2 ? pv.point[i]
                               : pv.anchor[i] < 0 ? lo3[i]
                               : pv.anchor[i] > 0 ? hi3[i]
                                                  : (lo3[i] + hi3[i]) * 0.5f;
                break;
            case PivotRule::Kind::Hinge: {
                std::string pattern = pv.hingeObjects;
                if (pattern.empty() && slots[s].autoHinge >= 0)
                    pattern = "sweethome3d_hinge_" + std::to_string(slots[s].autoHinge) + "*";
                std::vector<size_t> hinge;
                // Searches the triangles of all parts, because the hinge is usually an object
                // outside the part that turns on it. Dropped objects have no triangles here, so a
                // hinge that is dropped cannot be found and the part's centre is used.
                for (size_t t = 0; t < tris.size(); ++t)
                    if (!pattern.empty() && GlobMatch(pattern, obj.groups[size_t(tris[t].group)])) hinge.push_back(t);
                if (hinge.empty()) {
                    warnings.push_back("part " + slots[s].name + ": no hinge object " + pattern + ", pivot at its centre");
                    pivot = (lo3 + hi3) * 0.5f;
                } else {
                    pivot = BoxCentre(tris, hinge);
                }
                break;
            }
        }

        // Corner k of triangle mine[i] sits at i * 3 + k. The normals come back in the same order,
        // and the vertex loop below relies on it.
        std::vector<Vec3> corners;
        corners.reserve(mine.size() * 3);
        for (size_t t : mine) corners.insert(corners.end(), tris[t].p, tris[t].p + 3);
        std::vector<Vec3> normals = CreaseNormals(corners, entry.creaseDeg);

        eng::ModelPart part;
        part.name = slots[s].name;
        part.pivot = pivot;
        // Vertices shared where position, normal and uv agree exactly.
        struct VKey {
            float f[8];
            // Compares bytes, to agree with the hash, which also works on bytes. 0.0 and -0.0
            // therefore count as different and only cost an extra vertex.
            bool operator==(const VKey& o) const { return std::memcmp(f, o.f, sizeof f) == 0; }
        };
        struct VHash {
            size_t operator()(const VKey& k) const {
                size_t h = 1469598103934665603ull;
                const unsigned char* b = reinterpret_cast<const unsigned char*>(k.f);
                for (size_t i = 0; i < sizeof k.f; ++i) h = (h ^ b[i]) * 1099511628211ull;
                return h;
            }
        };
        // One table for the whole part, so submeshes with different materials can share vertices.
        // It starts afresh for each part because indices count from the part's own first vertex.
        std::unordered_map<VKey, uint32_t, VHash> shared;
        std::vector<std::pair<uint32_t, size_t>> order;  // (material, index into mine)
        for (size_t i = 0; i < mine.size(); ++i) order.push_back({materialIndex[tris[mine[i]].material], i});
        // Sorting gives each material one unbroken run of indices, and so one submesh. Triangles
        // with materials 1, 0, 1 are written as 0, 1, 1: a submesh at index 0 with 3 indices and
        // one at index 3 with 6. The stable sort keeps file order within a material.
        std::stable_sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first < b.first; });
        for (size_t k = 0; k < order.size(); ++k) {
            uint32_t mat = order[k].first;
            if (part.submeshes.empty() || part.submeshes.back().materialIndex != mat)
                part.submeshes.push_back({uint32_t(part.indices.size()), 0, mat});
            const Tri& t = tris[mine[order[k].second]];
            for (int c = 0; c < 3; ++c) {
                // Positions are stored relative to the pivot, so the part turns about its own
                // origin; part.pivot holds the offset that puts it back in place.
                eng::ModelVertex v{t.p[c] - pivot, normals[order[k].second * 3 + size_t(c)], t.uv[c]};
                VKey key{{v.position.x, v.position.y, v.position.z, v.normal.x, v.normal.y, v.normal.z, v.uv.x, v.uv.y}};
                // The size is the index the vertex will have if it is new; for a known key the
                // stored index is kept and nothing is added.
                auto [it, added] = shared.try_emplace(key, uint32_t(part.vertices.size()));
                if (added) part.vertices.push_back(v);
                part.indices.push_back(it->second);
            }
            part.submeshes.back().indexCount += 3;
        }
        result.triangles += part.indices.size() / 3;
        lightmap::SplitCharts(part);  // each vertex in one lightmap chart
        model->parts.push_back(std::move(part));
    }
    if (result.triangles > 30000)
        warnings.push_back("heavy: " + std::to_string(result.triangles) + " triangles (keep under 30000)");
    // Needs all parts in place, so it comes after the loop.
    model->ComputeBounds();
    result.model = model;
    return result;
}

}  // namespace tools
