/*
 * Turns OBJ text into flat arrays of positions, texture coordinates, normals and faces, then fills
 * in the materials from MTL text. Both readers take logical lines from a LineCursor, split off the
 * keyword and branch on it, so a broken line costs that line and not the whole import. ReadObj
 * comes first and makes placeholder materials for the names it meets; ReadMtl finds them by name
 * and only appends new ones, so the material indices already stored in faces stay valid.
 */
#include "tools/modelimport/ObjReader.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

namespace tools {
namespace {

// One logical line at a time ("\" at the end joins the next line).
class LineCursor {
public:
    // Keeps a reference, so the text must outlive the cursor.
    explicit LineCursor(const std::string& text) : text_(text) {}
    // Answers false only at the end of the text; a blank line gives true with an empty string, so
    // callers have to skip it themselves.
    bool Next(std::string& line) {
        line.clear();
        if (pos_ >= text_.size()) return false;
        while (pos_ < text_.size()) {
            size_t end = text_.find('\n', pos_);
            if (end == std::string::npos) end = text_.size();
            std::string_view piece(text_.data() + pos_, end - pos_);
            pos_ = end + 1;
            if (!piece.empty() && piece.back() == '\r') piece.remove_suffix(1);
            if (!piece.empty() && piece.back() == '\\') {
                piece.remove_suffix(1);
                line.append(piece);
                // The space keeps the tokens on either side of the join apart: "f 1 2\" followed
                // by "3" reads as "f 1 2 3".
                line.push_back(' ');
                continue;
            }
            line.append(piece);
            break;
        }
        return true;
    }

private:
    const std::string& text_;
    size_t pos_ = 0;
};

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Splits off the keyword; rest is what follows it.
std::string_view Keyword(std::string_view line, std::string_view& rest) {
    // Both results are views into the caller's line, valid only until the next Next() refills it.
    line = Trim(line);
    size_t sp = line.find_first_of(" \t");
    if (sp == std::string_view::npos) {
        rest = {};
        return line;
    }
    rest = Trim(line.substr(sp));
    return line.substr(0, sp);
}

// Reads up to n floats; answers how many were read.
int Floats(std::string_view rest, float* out, int n) {
    std::string tmp(rest);
    const char* p = tmp.c_str();
    int count = 0;
    while (count < n) {
        char* end = nullptr;
        float f = std::strtof(p, &end);
        // No progress means no number here: "1 2 x" answers 2 and leaves out[2] untouched.
        if (end == p) break;
        out[count++] = f;
        p = end;
    }
    return count;
}

// "v/vt/vn", "v//vn", "v/vt" or "v" → 0-based indices (-1 absent, -2 unreadable).
int ResolveIndex(const char* s, const char** end, size_t count) {
    char* e = nullptr;
    long i = std::strtol(s, &e, 10);
    *end = e;
    if (e == s) return -1;
    if (i > 0) return int(i - 1);
    // Counted back from what has been read so far: -1 with 8 positions gives 7. Going back too far
    // gives a negative number, which the caller treats as out of range.
    if (i < 0) return int(long(count) + i);
    return -2;
}

}  // namespace

int ObjData::FindMaterial(const std::string& name) const {
    for (size_t i = 0; i < materials.size(); ++i)
        if (materials[i].name == name) return int(i);
    return -1;
}

// One pass in file order. The current material and group are state that usemtl, g and o change and
// each later face copies, so the order of statements matters.
ObjData ReadObj(const std::string& text) {
    ObjData d;
    LineCursor cursor(text);
    std::string line;
    // Group 0 is the "default" entry that ObjData starts with, so faces before the first g or o
    // have a valid group.
    int material = -1, group = 0;
    while (cursor.Next(line)) {
        std::string_view rest;
        std::string_view key = Keyword(line, rest);
        if (key.empty() || key[0] == '#') continue;
        float f[4];
        if (key == "v") {
            if (Floats(rest, f, 3) != 3) { d.badLines++; continue; }
            d.positions.push_back({f[0], f[1], f[2]});
        } else if (key == "vt") {
            int n = Floats(rest, f, 2);
            if (n < 1) { d.badLines++; continue; }
            // A one-dimensional coordinate is accepted, with 0 for the second value.
            d.uvs.push_back({f[0], n > 1 ? f[1] : 0.0f});
        } else if (key == "vn") {
            if (Floats(rest, f, 3) != 3) { d.badLines++; continue; }
            d.normals.push_back({f[0], f[1], f[2]});
        } else if (key == "f" || key == "fo") {
            ObjFace face;
            face.material = material;
            face.group = group;
            std::string tmp(rest);
            const char* p = tmp.c_str();
            bool bad = false;
            // One corner per blank-separated token: "3//5" gives v = 2, vt = -1, vn = 4 when those
            // indices exist.
            while (*p) {
                while (*p == ' ' || *p == '\t') ++p;
                if (!*p) break;
                ObjCorner c;
                const char* e = nullptr;
                c.v = ResolveIndex(p, &e, d.positions.size());
                if (e == p) { bad = true; break; }
                p = e;
                if (*p == '/') {
                    ++p;
                    if (*p != '/') {
                        c.vt = ResolveIndex(p, &e, d.uvs.size());
                        p = e;
                    }
                    if (*p == '/') {
                        ++p;
                        c.vn = ResolveIndex(p, &e, d.normals.size());
                        p = e;
                    }
                }
                while (*p && *p != ' ' && *p != '\t') ++p;  // skip anything odd in the token
                // A bad position spoils the whole face, while a bad texture coordinate or normal
                // is only cleared to -1. Positions count only if they stand above the face in the
                // text.
                if (c.v < 0 || c.v >= int(d.positions.size())) bad = true;
                if (c.vt < 0 || c.vt >= int(d.uvs.size())) c.vt = -1;
                if (c.vn < 0 || c.vn >= int(d.normals.size())) c.vn = -1;
                face.corners.push_back(c);
            }
            if (bad) { d.badIndices++; continue; }
            // Fewer than three corners enclose nothing; such a face is left out without being
            // counted.
            if (face.corners.size() >= 3) d.faces.push_back(std::move(face));
        } else if (key == "g" || key == "o") {
            std::string name(rest.empty() ? std::string_view("default") : rest);
            // A repeated name goes back to its existing group, so the faces of a group need not
            // stand together.
            group = -1;
            for (size_t i = 0; i < d.groups.size(); ++i)
                if (d.groups[i] == name) group = int(i);
            if (group < 0) {
                group = int(d.groups.size());
                d.groups.push_back(name);
            }
        } else if (key == "usemtl") {
            std::string name(rest);
            material = d.FindMaterial(name);
            if (material < 0) {
                material = int(d.materials.size());
                ObjMaterial m;
                m.name = name;
                m.declared = false;
                d.materials.push_back(m);
            }
        } else if (key == "mtllib") {
            d.mtllibs.emplace_back(rest);
        } else if (key == "s" || key == "l" || key == "p" || key == "vp" || key == "usemap" ||
                   key == "maplib" || key == "mg" || key == "lod" || key == "shadow_obj" ||
                   key == "trace_obj" || key == "bevel" || key == "c_interp" || key == "d_interp") {
            // Smoothing groups and the rest carry nothing we use: normals come from the crease angle.
        } else {
            d.badLines++;
        }
    }
    return d;
}

namespace {

// The file name at the end of a map_ statement, after options such as "-s 1 1 1".
std::string MapFile(std::string_view rest) {
    static const struct { const char* opt; int args; } kOptions[] = {
        {"-blendu", 1}, {"-blendv", 1}, {"-bm", 1}, {"-boost", 1}, {"-cc", 1}, {"-clamp", 1},
        {"-imfchan", 1}, {"-mm", 2}, {"-o", 3}, {"-s", 3}, {"-t", 3}, {"-texres", 1}};
    // "-s 1 1 1 oak.png" loses -s, then up to three numbers, and leaves oak.png.
    while (!rest.empty() && rest[0] == '-') {
        size_t sp = rest.find_first_of(" \t");
        std::string_view opt = rest.substr(0, sp);
        int args = 1;
        for (auto& o : kOptions)
            if (opt == o.opt) args = o.args;
        rest = sp == std::string_view::npos ? std::string_view() : Trim(rest.substr(sp));
        for (int i = 0; i < args && !rest.empty(); ++i) {
            // numeric arguments only; a file name starts the rest
            char* end = nullptr;
            std::string tmp(rest);
            std::strtof(tmp.c_str(), &end);
            if (end == tmp.c_str()) break;
            size_t used = size_t(end - tmp.c_str());
            rest = Trim(rest.substr(used));
        }
    }
    return std::string(rest);
}

}  // namespace

// Each newmtl picks the material that the following statements fill, and statements before the
// first one are ignored. A value that cannot be read leaves the field as it was, without adding to
// badLines.
void ReadMtl(const std::string& text, ObjData& d) {
    LineCursor cursor(text);
    std::string line;
    ObjMaterial* cur = nullptr;
    while (cursor.Next(line)) {
        std::string_view rest;
        std::string_view key = Keyword(line, rest);
        if (key.empty() || key[0] == '#') continue;
        float f[3];
        if (key == "newmtl") {
            std::string name(rest);
            int i = d.FindMaterial(name);
            if (i < 0) {
                i = int(d.materials.size());
                d.materials.push_back({});
                d.materials.back().name = name;
            }
            // push_back may move the materials, so cur is taken again after it; nothing else in
            // the loop grows the vector.
            cur = &d.materials[size_t(i)];
            cur->declared = true;
            continue;
        }
        if (!cur) continue;
        // The last statement wins where two set one field: Tr 0.25 stores opacity 0.75 even after
        // d 1.
        if (key == "Kd" && Floats(rest, f, 3) == 3) cur->diffuse = {f[0], f[1], f[2]};
        else if (key == "Ks" && Floats(rest, f, 3) == 3) cur->specular = {f[0], f[1], f[2]};
        else if (key == "Ke" && Floats(rest, f, 3) == 3) cur->emissive = {f[0], f[1], f[2]};
        else if (key == "Ns" && Floats(rest, f, 1) == 1) cur->shininess = f[0];
        else if (key == "d" && Floats(rest, f, 1) == 1) cur->opacity = f[0];
        else if (key == "Tr" && Floats(rest, f, 1) == 1) cur->opacity = 1 - f[0];
        else if (key == "illum" && Floats(rest, f, 1) == 1) cur->illum = int(f[0]);
        else if (key == "map_Kd") cur->diffuseMap = MapFile(rest);
    }
}

}  // namespace tools
