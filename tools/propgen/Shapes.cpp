/*
 * Builds meshes from JSON shape descriptions and supplies the seven-segment outlines that Painter
 * also draws. BuildShape picks a primitive by the key it finds, gathers a profile or outline where
 * one is needed, and hands it to MeshBuilder. The mesh stays in the shape's own space: placement
 * comes separately from ShapeTransform, and BuildShape does not apply it. Failures add a message
 * holding the offending JSON and return an empty mesh.
 */
#include "tools/propgen/Shapes.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace tools {

using eng::MeshBuilder;
using eng::MeshData;
using eng::Vec2;
using eng::Vec3;
using nlohmann::json;

namespace {

float At(const json& j, size_t i, float fallback = 0) {
    return j.is_array() && i < j.size() && j[i].is_number() ? j[i].get<float>() : fallback;
}

// Strict, unlike At: anything but exactly three numbers is refused.
bool Vec3Of(const json& j, Vec3& out) {
    if (!j.is_array() || j.size() != 3) return false;
    for (size_t i = 0; i < 3; ++i) {
        if (!j[i].is_number()) return false;
        out[int(i)] = j[i].get<float>();
    }
    return true;
}

// Points run counter-clockwise from the phase angle, and the first is not repeated at the end.
std::vector<Vec2> Circle(int n, float r, float phase = 0) {
    std::vector<Vec2> out;
    for (int i = 0; i < n; ++i) {
        float a = phase + 2 * eng::math::PI * float(i) / float(n);
        out.push_back({std::cos(a) * r, std::sin(a) * r});
    }
    return out;
}

// Accepts a list of points or an object with a single named outline. It appends to out in several
// branches, so out must start empty; why is set when it returns false.
bool Outline(const json& j, std::vector<Vec2>& out, std::string& why) {
    if (j.is_array()) {
        for (auto& p : j) {
            if (!p.is_array() || p.size() != 2) {
                why = "outline points are [x, y]";
                return false;
            }
            out.push_back({At(p, 0), At(p, 1)});
        }
        // The comma expression sets the message and still yields false.
        return out.size() >= 3 || (why = "an outline needs three points", false);
    }
    if (!j.is_object() || j.size() != 1) {
        why = "an outline is a list of points or one named outline";
        return false;
    }
    const std::string kind = j.begin().key();
    const json& v = j.begin().value();
    const float pi = eng::math::PI;
    if (kind == "ngon") {
        // The quarter-turn phase puts the first corner at the top.
        out = Circle(std::max(3, int(At(v, 0))), At(v, 1), pi / 2);
    } else if (kind == "star") {
        int n = std::max(3, int(At(v, 0)));
        for (int i = 0; i < n * 2; ++i) {
            float a = pi / 2 + pi * float(i) / float(n);
            // Even points take the outer radius and odd ones the inner, starting with a tip at the
            // top. Five tips give ten points, 36 degrees apart.
            float r = i % 2 ? At(v, 2) : At(v, 1);
            out.push_back({std::cos(a) * r, std::sin(a) * r});
        }
    } else if (kind == "rounded") {
        // The radius is capped at half the shorter side, so the corner centres cannot pass each
        // other.
        float w = At(v, 0) / 2, h = At(v, 1) / 2, r = std::min({At(v, 2), w, h});
        const int steps = 6;
        Vec2 centres[4] = {{w - r, h - r}, {-w + r, h - r}, {-w + r, -h + r}, {w - r, -h + r}};
        for (int c = 0; c < 4; ++c)
            for (int s = 0; s <= steps; ++s) {
                // Corner c sweeps the quarter turn that starts at c times 90 degrees. This matches
                // the order of the centres, top right first and then counter-clockwise, and gives
                // 28 points in one loop.
                float a = pi / 2 * (float(c) + float(s) / steps);
                out.push_back(centres[c] + Vec2(std::cos(a), std::sin(a)) * r);
            }
    } else if (kind == "sector") {
        float r = At(v, 0), a0 = At(v, 1) * eng::math::DEG2RAD, a1 = At(v, 2) * eng::math::DEG2RAD;
        out.push_back({0, 0});
        // About one step per 7.5 degrees and at least two: 100 degrees gives 13 steps, hence 14
        // arc points plus the centre.
        int steps = std::max(2, int(std::fabs(a1 - a0) / (pi / 24)));
        for (int s = 0; s <= steps; ++s) {
            float a = a0 + (a1 - a0) * float(s) / float(steps);
            out.push_back({std::cos(a) * r, std::sin(a) * r});
        }
    } else if (kind == "arrow") {
        // Pointing +Y: a shaft and a head, centred on the origin.
        float len = At(v, 0), w = At(v, 1);
        float head = len * 0.45f, shaft = w * 0.38f;
        out = {{-shaft, -len / 2}, {shaft, -len / 2}, {shaft, len / 2 - head}, {w / 2, len / 2 - head},
               {0, len / 2},       {-w / 2, len / 2 - head}, {-shaft, len / 2 - head}};
    } else {
        why = "unknown outline \"" + kind + "\"";
        return false;
    }
    return true;
}

// A closed (r, y) profile revolved into a ring: counter-clockwise in the (r, y) plane.
MeshData Revolve(const std::vector<Vec2>& profile, int segments, float crease) {
    return MeshBuilder::Lathe(profile, segments, crease);
}

}  // namespace

// Outlines of the lit segments, centred on the origin with y up. An unknown character gives an
// empty list, which Painter shows as a space and BuildShape reports as an error.
std::vector<std::vector<Vec2>> GlyphSegments(char glyph, float height) {
    // Segments: a top, b top right, c bottom right, d bottom, e bottom left, f top left, g middle.
    static const struct { char c; const char* segs; } kGlyphs[] = {
        {'0', "abcdef"}, {'1', "bc"},    {'2', "abged"}, {'3', "abgcd"}, {'4', "fgbc"},   {'5', "afgcd"},
        {'6', "afgedc"}, {'7', "abc"},   {'8', "abcdefg"}, {'9', "abcdfg"}, {'E', "adefg"}, {'C', "adef"},
        {'O', "abcdef"}, {'R', "efa" "b" "g"}};
    const char* segs = nullptr;
    for (auto& g : kGlyphs)
        if (g.c == glyph) segs = g.segs;
    std::vector<std::vector<Vec2>> out;
    if (!segs) return out;
    float h = height, w = h * 0.58f, t = h * 0.15f, gap = t * 0.12f;
    // These are the strokes' centre lines, set half a thickness inside so that the glyph's outer
    // size is w by h. At height 1 the thickness is 0.15 and the top stroke runs along y = 0.425.
    float xL = -w / 2 + t / 2, xR = w / 2 - t / 2, yT = h / 2 - t / 2, yB = -h / 2 + t / 2, yM = 0;
    auto seg = [&](Vec2 p, Vec2 q) {
        Vec2 u = glm::normalize(q - p), n(-u.y, u.x);
        p += u * gap;
        q -= u * gap;
        float ht = t / 2;
        // A bar with pointed ends: the tips p and q lie on the centre line and the shoulders half
        // a thickness further in. Neighbouring segments can then meet at a corner, parted by the
        // small gap.
        out.push_back({p, p + u * ht + n * ht, q - u * ht + n * ht, q, q - u * ht - n * ht, p + u * ht - n * ht});
    };
    for (const char* s = segs; *s; ++s) {
        switch (*s) {
            case 'a': seg({xL, yT}, {xR, yT}); break;
            case 'b': seg({xR, yT}, {xR, yM}); break;
            case 'c': seg({xR, yM}, {xR, yB}); break;
            case 'd': seg({xL, yB}, {xR, yB}); break;
            case 'e': seg({xL, yM}, {xL, yB}); break;
            case 'f': seg({xL, yT}, {xL, yM}); break;
            case 'g': seg({xL, yM}, {xR, yM}); break;
        }
    }
    return out;
}

// Scale applies first, then rotation, then translation, so "at" is neither rotated nor scaled.
// Absent entries leave the neutral values.
eng::Mat4 ShapeTransform(const json& s) {
    Vec3 at(0), rot(0), scale(1);
    if (s.contains("at")) Vec3Of(s["at"], at);
    if (s.contains("rot")) Vec3Of(s["rot"], rot);
    if (s.contains("scale")) Vec3Of(s["scale"], scale);
    return glm::translate(eng::Mat4(1), at) * glm::mat4_cast(eng::math::Euler(rot)) * glm::scale(eng::Mat4(1), scale);
}

MeshData BuildShape(const json& s, std::vector<std::string>& errors) {
    MeshData m;
    auto fail = [&](const std::string& why) {
        errors.push_back(why + " in " + s.dump());
        return MeshData{};
    };
    int segments = s.value("segments", 32);
    float crease = s.value("crease", 40.0f);
    if (s.contains("box")) {
        Vec3 size;
        if (!Vec3Of(s["box"], size)) return fail("box needs [sx, sy, sz]");
        m = MeshBuilder::Cube(size);
    } else if (s.contains("cylinder")) {
        m = MeshBuilder::Cylinder(At(s["cylinder"], 0), At(s["cylinder"], 1), segments);
    } else if (s.contains("sphere")) {
        auto& v = s["sphere"];
        m = MeshBuilder::Sphere(1.0f, segments, s.value("rings", 16));
        // A single number is a radius for the three axes; a list gives one per axis and makes an
        // ellipsoid of the unit sphere.
        Vec3 r = v.is_number() ? Vec3(v.get<float>()) : Vec3(At(v, 0), At(v, 1), At(v, 2));
        MeshBuilder::Transform(m, glm::scale(eng::Mat4(1), r));
    } else if (s.contains("cone")) {
        m = MeshBuilder::Cone(At(s["cone"], 0), At(s["cone"], 1), segments);
    } else if (s.contains("lathe")) {
        std::vector<Vec2> profile;
        for (auto& p : s["lathe"]) profile.push_back({At(p, 0), At(p, 1)});
        if (profile.size() < 2) return fail("a lathe profile needs two points");
        m = MeshBuilder::Lathe(profile, segments, crease);
    } else if (s.contains("tube")) {
        float ro = At(s["tube"], 0), ri = At(s["tube"], 1), h = At(s["tube"], 2) / 2;
        if (ri >= ro) return fail("a tube's inner radius must be below its outer one");
        // The section is a rectangle whose first point is repeated to close the ring. For [0.02,
        // 0.015, 0.1] it spans radii 0.015 to 0.02 and y from -0.05 to 0.05. Tube, torus and
        // capsule pass fixed crease values; "crease" in the description affects only "lathe".
        m = Revolve({{ri, -h}, {ro, -h}, {ro, h}, {ri, h}, {ri, -h}}, segments, 30);
    } else if (s.contains("torus")) {
        float R = At(s["torus"], 0), r = At(s["torus"], 1);
        int sides = s.value("sides", 12);
        std::vector<Vec2> profile;
        // Runs to sides inclusive, so the last point falls on the first and closes the section.
        for (int i = 0; i <= sides; ++i) {
            float a = -eng::math::PI / 2 + 2 * eng::math::PI * float(i) / float(sides);
            profile.push_back({R + std::cos(a) * r, std::sin(a) * r});
        }
        m = Revolve(profile, segments, 89);
    } else if (s.contains("capsule")) {
        // The length includes both caps and is at least the diameter. Radius 0.01 and length 0.05
        // give h = 0.015; a length of 0.01 is raised to 0.02, so h is 0 and the result is a
        // sphere.
        float r = At(s["capsule"], 0), len = std::max(At(s["capsule"], 1), 2 * r), h = len / 2 - r;
        std::vector<Vec2> profile;
        const int steps = 6;
        for (int i = 0; i <= steps; ++i) {
            float a = -eng::math::PI / 2 + eng::math::PI / 2 * float(i) / steps;
            profile.push_back({std::cos(a) * r, -h + std::sin(a) * r});
        }
        // The first arc ends at (r, -h) and this one starts at (r, h), so the step between them
        // forms the straight side.
        for (int i = 0; i <= steps; ++i) {
            float a = eng::math::PI / 2 * float(i) / steps;
            profile.push_back({std::cos(a) * r, h + std::sin(a) * r});
        }
        m = MeshBuilder::Lathe(profile, segments, 60);
    } else if (s.contains("quad")) {
        m = MeshBuilder::Quad({At(s["quad"], 0), At(s["quad"], 1)});
    } else if (s.contains("extrude")) {
        std::vector<Vec2> outline;
        std::string why;
        if (!Outline(s["extrude"], outline, why)) return fail(why);
        m = MeshBuilder::Extrude(outline, s.value("depth", 0.01f));
        if (m.vertices.empty()) return fail("the outline could not be extruded");
    } else if (s.contains("glyph")) {
        std::string g = s["glyph"].get<std::string>();
        float h = s.value("height", 0.01f), d = s.value("depth", 0.001f), advance = h * 0.8f;
        // The same centring and 0.8 advance as in Painter's "glyph" step, so painted and solid
        // text space alike.
        float x = -advance * float(g.size() - 1) / 2;
        for (char c : g) {
            auto segs = GlyphSegments(c, h);
            if (segs.empty()) return fail(std::string("no glyph for '") + c + "'");
            for (auto& poly : segs) {
                MeshData piece = MeshBuilder::Extrude(poly, d);
                MeshBuilder::Transform(piece, glm::translate(eng::Mat4(1), Vec3(x, 0, 0)));
                MeshBuilder::Append(m, piece);
            }
            x += advance;
        }
    } else {
        return fail("unknown shape");
    }
    // Catches primitives that yielded no vertices, such as a "glyph" with empty text.
    if (m.vertices.empty()) return fail("the shape came out empty");
    // Textures laid flat across the shape (cards, labels on extrusions): uv from x and y.
    if (s.value("planarUV", false)) {
        eng::Vec3 lo, hi;
        MeshBuilder::Bounds(m, lo, hi);
        // The minimum extent avoids dividing by zero on a shape that is flat along x or y. A card
        // from x = -0.03 to 0.03 gets u = 0.5 at its middle. Depth is ignored, so front and back
        // share the same coordinates.
        Vec3 ext = glm::max(hi - lo, Vec3(1e-9f));
        for (auto& v : m.vertices) v.uv = {(v.position.x - lo.x) / ext.x, (v.position.y - lo.y) / ext.y};
    }
    return m;
}

}  // namespace tools
