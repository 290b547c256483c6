/*
 * Turns JSON text into checked model entries and archive credits, and matches names against
 * patterns with * and ?. ReadManifest parses the text and hands each element of the models array
 * to ReadModel, which fills a fresh entry and passes nested values to small readers for vectors,
 * colours and pivots. A failed check returns false with a reason, while some values of the wrong
 * type throw instead; ReadManifest turns both into an error line naming the model and goes on with
 * the next. GlobMatch stands apart and shares no state with the reading.
 */
#include "tools/modelimport/Manifest.h"

#include <cctype>

#include <nlohmann/json.hpp>

namespace tools {
namespace {

using nlohmann::json;
using eng::Vec3;

// Components are written as they are checked, so out may be half filled when this returns false;
// the callers then give up on the whole model.
bool ReadVec3(const json& j, Vec3& out) {
    if (!j.is_array() || j.size() != 3) return false;
    for (int i = 0; i < 3; ++i) {
        if (!j[size_t(i)].is_number()) return false;
        out[i] = j[size_t(i)].get<float>();
    }
    return true;
}

bool ReadColor(const json& j, eng::Color& out) {
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return false;
    // Alpha starts at 1, so three numbers give an opaque colour: [0.6, 0.8, 0.9] becomes (0.6,
    // 0.8, 0.9, 1). Unlike ReadVec3, out is touched only on success.
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return false;
        c[i] = j[i].get<float>();
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

// A missing key, a value that is not a string and a j that is not an object all give "", so
// callers need only one emptiness test. ReadManifest relies on this to name a model that is not
// even an object.
std::string Str(const json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The JSON type picks the form: a string is a named rule, an array a point, an object one anchor
// per axis. On false, why holds the reason and p may already be changed.
bool ReadPivot(const json& j, PivotRule& p, std::string& why) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (s == "center") p.kind = PivotRule::Kind::Center;
        else if (s == "origin") p.kind = PivotRule::Kind::Origin;
        else if (s == "hinge") p.kind = PivotRule::Kind::Hinge;
        else if (s.rfind("hinge:", 0) == 0) {
            p.kind = PivotRule::Kind::Hinge;
            // Six is the length of "hinge:", so "hinge:pin*" keeps "pin*". A bare "hinge:" leaves
            // the pattern empty, which is the same as "hinge".
            p.hingeObjects = s.substr(6);
        } else {
            why = "unknown pivot \"" + s + "\"";
            return false;
        }
        return true;
    }
    if (j.is_array()) {
        p.kind = PivotRule::Kind::Point;
        if (!ReadVec3(j, p.point)) {
            why = "a pivot point needs three numbers";
            return false;
        }
        return true;
    }
    if (j.is_object()) {
        p.kind = PivotRule::Kind::Anchor;
        const char* axes[3] = {"x", "y", "z"};
        for (int i = 0; i < 3; ++i) {
            auto it = j.find(axes[i]);
            // An axis left out keeps anchor 0, the centre.
            if (it == j.end()) continue;
            if (it->is_number()) {
                // The 2 marks a fixed coordinate held in point. {"x": "min", "y": 0, "z": "max"}
                // gives anchors -1, 2, 1 with point.y = 0.
                p.anchor[i] = 2;
                p.point[i] = it->get<float>();
            } else if (it->is_string() && (*it == "min" || *it == "center" || *it == "max")) {
                p.anchor[i] = *it == "min" ? -1 : *it == "max" ? 1 : 0;
            } else {
                why = std::string("pivot ") + axes[i] + " must be a number, \"min\", \"center\" or \"max\"";
                return false;
            }
        }
        return true;
    }
    why = "a pivot is a name, a point or an anchor object";
    return false;
}

// Fills s step by step and stops at the first problem, so s is usable only when this returns true.
// The plain get calls below can throw a json exception, which the caller must catch.
bool ReadModel(const json& m, ModelEntry& s, std::string& why) {
    if (!m.is_object()) {
        why = "a model entry must be an object";
        return false;
    }
    s.name = Str(m, "name");
    s.title = Str(m, "title");
    s.archive = Str(m, "archive");
    s.path = Str(m, "path");
    s.creator = Str(m, "creator");
    s.licence = Str(m, "licence");
    s.url = Str(m, "url");
    s.use = Str(m, "use");
    // Str has already turned wrongly typed values into "", so a numeric name is refused here as
    // well.
    if (s.name.empty() || s.archive.empty() || s.path.empty()) {
        why = "name, archive and path are required";
        return false;
    }
    // Names become file names: keep them plain.
    for (char c : s.name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) {
            why = "name \"" + s.name + "\" may hold only letters, digits, '_' and '-'";
            return false;
        }
    // The comparison is exact, including case, so "cc0" is refused.
    if (s.licence != "CC0" && s.licence != "CC-BY-3.0" && s.licence != "CC-BY-3.0-US") {
        why = "licence must be CC0, CC-BY-3.0 or CC-BY-3.0-US (got \"" + s.licence + "\")";
        return false;
    }
    if (s.licence != "CC0" && s.creator.empty()) {
        why = "a CC-BY model needs its creator for the credits";
        return false;
    }
    // The contains test has to come first: m is const, and operator[] on a const object must not
    // be given a missing key.
    if (!m.contains("sizeCm") || !ReadVec3(m["sizeCm"], s.sizeCm) || s.sizeCm.x <= 0 || s.sizeCm.y <= 0 ||
        s.sizeCm.z <= 0) {
        why = "sizeCm must be three positive numbers (width, height, depth)";
        return false;
    }
    if (m.contains("rotation")) {
        auto& r = m["rotation"];
        if (!r.is_array() || r.size() != 9) {
            why = "rotation must be nine numbers";
            return false;
        }
        // Collected aside first, so s.rotation is set only once all nine values have proved to be
        // numbers.
        std::vector<float> v;
        for (auto& x : r) {
            if (!x.is_number()) {
                why = "rotation must be nine numbers";
                return false;
            }
            v.push_back(x.get<float>());
        }
        s.rotation = v;
    }
    // Absent keys keep the defaults from ModelEntry. A value that get cannot convert throws, and
    // the whole model is then left out.
    if (m.contains("creaseDeg")) s.creaseDeg = m["creaseDeg"].get<float>();
    if (m.contains("autoParts")) s.autoParts = m["autoParts"].get<bool>();
    if (m.contains("doubleSided")) s.doubleSided = m["doubleSided"].get<bool>();
    if (m.contains("bodyCollider")) s.bodyCollider = m["bodyCollider"].get<bool>();
    if (m.contains("drop"))
        for (auto& d : m["drop"]) s.drop.push_back(d.get<std::string>());
    if (m.contains("parts")) {
        for (auto& pj : m["parts"]) {
            PartEntry p;
            p.name = Str(pj, "name");
            // "body" is reserved for the faces that no part claims.
            if (p.name.empty() || p.name == "body") {
                why = "every part needs a name other than \"body\"";
                return false;
            }
            if (pj.contains("objects"))
                for (auto& o : pj["objects"]) p.objects.push_back(o.get<std::string>());
            if (pj.contains("box")) {
                auto& b = pj["box"];
                Vec3 lo, hi;
                if (!b.is_array() || b.size() != 2 || !ReadVec3(b[0], lo) || !ReadVec3(b[1], hi)) {
                    why = "part " + p.name + ": box must be [[x0,y0,z0],[x1,y1,z1]]";
                    return false;
                }
                // The two corners may come in any order: [[1,0,0],[0,2,1]] is stored as (0,0,0)
                // and (1,2,1), so later code can count on first <= second on each axis.
                p.box = std::make_pair(glm::min(lo, hi), glm::max(lo, hi));
            }
            if (p.objects.empty() && !p.box) {
                why = "part " + p.name + " names no objects and no box";
                return false;
            }
            // Without a pivot key the part keeps the default rule, Center.
            if (pj.contains("pivot") && !ReadPivot(pj["pivot"], p.pivot, why)) {
                why = "part " + p.name + ": " + why;
                return false;
            }
            s.parts.push_back(std::move(p));
        }
    }
    if (m.contains("materials")) {
        for (auto& [pattern, oj] : m["materials"].items()) {
            MaterialOverride o;
            // Shared by both colours below; ReadColor sets all four channels on success, so
            // nothing of baseColor carries over into emissive.
            eng::Color c;
            if (oj.contains("baseColor")) {
                if (!ReadColor(oj["baseColor"], c)) {
                    why = "material " + pattern + ": baseColor must be 3 or 4 numbers";
                    return false;
                }
                o.baseColor = c;
            }
            if (oj.contains("emissive")) {
                if (!ReadColor(oj["emissive"], c)) {
                    why = "material " + pattern + ": emissive must be 3 or 4 numbers";
                    return false;
                }
                o.emissive = c;
            }
            // Only keys that are present set their optional, which keeps "not given" apart from 0,
            // false or an empty texture name.
            if (oj.contains("roughness")) o.roughness = oj["roughness"].get<float>();
            if (oj.contains("metallic")) o.metallic = oj["metallic"].get<float>();
            if (oj.contains("doubleSided")) o.doubleSided = oj["doubleSided"].get<bool>();
            if (oj.contains("transparent")) o.transparent = oj["transparent"].get<bool>();
            if (oj.contains("texture")) o.texture = oj["texture"].get<std::string>();
            s.materials.emplace_back(pattern, o);
        }
    }
    return true;
}

}  // namespace

// Walks both strings once and goes back only to the latest *, so no recursion is needed. For "a*b"
// and "acbb", the * first takes "c", then grows to "cb" when the first b leaves a letter over, and
// the match succeeds.
bool GlobMatch(const std::string& pattern, const std::string& name) {
    size_t p = 0, n = 0, star = std::string::npos, mark = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            // The * starts out matching nothing; star and mark remember where to resume if that
            // proves too short.
            star = p++;
            mark = n;
        } else if (star != std::string::npos) {
            // Mismatch after a *: let it swallow one more character and retry the pattern just
            // behind it.
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // The name is used up, so whatever is left of the pattern after trailing stars would need
    // characters that are not there.
    return p == pattern.size();
}

bool ReadManifest(const std::string& text, Manifest& out, std::vector<std::string>& errors) {
    // The last argument turns exceptions off: bad JSON gives a discarded value, tested next,
    // instead of a throw.
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        errors.push_back("the manifest is not a JSON object");
        return false;
    }
    if (j.contains("archives") && j["archives"].is_object())
        for (auto& [name, a] : j["archives"].items())
            out.archives[name] = {Str(a, "credit"), Str(a, "licenceName"), Str(a, "licenceUrl")};
    // Archives are optional, models are not; an empty array is accepted.
    if (!j.contains("models") || !j["models"].is_array()) {
        errors.push_back("the manifest has no \"models\" array");
        return false;
    }
    size_t index = 0;
    for (auto& m : j["models"]) {
        ModelEntry s;
        std::string why;
        try {
            if (!ReadModel(m, s, why)) {
                errors.push_back("model " + std::to_string(index) + " (" + Str(m, "name") + "): " + why);
                // Skipped models still count, so the zero-based index in later messages keeps
                // matching the position in the array.
                ++index;
                continue;
            }
        } catch (const json::exception& e) {
            // A value of the wrong JSON type: name the model, keep the others.
            errors.push_back("model " + std::to_string(index) + " (" + Str(m, "name") + "): " + e.what());
            ++index;
            continue;
        }
        // A repeated name is reported but the entry is still added, so the false result is what
        // tells the caller.
        for (auto& other : out.models)
            if (other.name == s.name) errors.push_back("model name \"" + s.name + "\" is used twice");
        out.models.push_back(std::move(s));
        ++index;
    }
    // One bad model makes the result false although the good ones are in out. Since errors is not
    // cleared here, messages already in it count too.
    return errors.empty();
}

}  // namespace tools
