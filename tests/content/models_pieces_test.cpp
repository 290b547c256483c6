// The pieces of the model tools on small inputs: the zip reader, the OBJ/MTL and catalogue
// readers, triangulation, clean-up, the manifest, the painter and the prefab of a model.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/render/MeshBuilder.h"
#include "tools/modelimport/FurnitureCatalog.h"
#include "tools/modelimport/Manifest.h"
#include "tools/modelimport/MeshCleanup.h"
#include "tools/modelimport/ModelPrefab.h"
#include "tools/modelimport/ObjReader.h"
#include "tools/modelimport/Triangulate.h"
#include "tools/modelimport/ZipArchive.h"
#include "tools/propgen/Painter.h"

namespace {

using eng::Vec2;
using eng::Vec3;

// ---------------------------------------------------------------- zip

void Put16(std::string& s, uint16_t v) {
    // Low byte first, as zip requires: 0x1234 is written as 34 12.
    s.push_back(char(v & 0xff));
    s.push_back(char(v >> 8));
}
// Low half first, which keeps the whole number little-endian: 0x04034b50 comes out as 50 4b 03 04,
// the "PK" mark of a local header.
void Put32(std::string& s, uint32_t v) {
    Put16(s, uint16_t(v & 0xffff));
    Put16(s, uint16_t(v >> 16));
}

std::string RawDeflate(const std::string& data) {
    z_stream zs{};
    // Negative window bits make zlib write a bare deflate stream without its own header and
    // checksum, which is the form zip entries hold.
    deflateInit2(&zs, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives the largest size the output can reach, so one deflate call with Z_FINISH
    // is enough. The string is cut to the real length afterwards.
    std::string out(deflateBound(&zs, uLong(data.size())), '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    zs.avail_in = uInt(data.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = uInt(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

// The data is always given unpacked here; the flag decides whether MakeZip compresses it or stores
// it as it is.
struct ZipEntry {
    std::string name, data;
    bool deflated;
};

// A minimal archive as the furniture library writes them: local headers, directory, end record.
std::string MakeZip(const std::vector<ZipEntry>& entries) {
    // Both strings grow in step: each entry adds a header and its bytes to zip, and a matching
    // record to dir, which goes in after the last entry.
    std::string zip, dir;
    for (auto& e : entries) {
        std::string stored = e.deflated ? RawDeflate(e.data) : e.data;
        // The checksum is taken over the unpacked data, not the stored bytes, as zip defines it. A
        // reader can therefore check it only after inflating.
        uint32_t crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(e.data.data()), uInt(e.data.size())));
        // Must be read before the header is appended: it is where this entry's local header
        // starts, and the directory record repeats it so a reader can jump there.
        uint32_t offset = uint32_t(zip.size());
        Put32(zip, 0x04034b50);
        // The third field is the packing method, 8 for deflate and 0 for stored, and it has to
        // agree with the one in the directory record below.
        Put16(zip, 20), Put16(zip, 0), Put16(zip, e.deflated ? 8 : 0), Put16(zip, 0), Put16(zip, 0);
        // Packed size comes before unpacked size. For the stored entry "plain" both are 5.
        Put32(zip, crc), Put32(zip, uint32_t(stored.size())), Put32(zip, uint32_t(e.data.size()));
        Put16(zip, uint16_t(e.name.size())), Put16(zip, 0);
        zip += e.name + stored;
        Put32(dir, 0x02014b50);
        Put16(dir, 20), Put16(dir, 20), Put16(dir, 0), Put16(dir, e.deflated ? 8 : 0), Put16(dir, 0), Put16(dir, 0);
        Put32(dir, crc), Put32(dir, uint32_t(stored.size())), Put32(dir, uint32_t(e.data.size()));
        Put16(dir, uint16_t(e.name.size())), Put16(dir, 0), Put16(dir, 0), Put16(dir, 0), Put16(dir, 0);
        Put32(dir, 0), Put32(dir, offset);
        dir += e.name;
    }
    // Taken before the directory is appended, since the end record must point at the directory's
    // first byte.
    uint32_t dirOffset = uint32_t(zip.size());
    zip += dir;
    Put32(zip, 0x06054b50);
    // The entry count is written twice, once for this disk and once for the whole archive; a
    // single-disk archive has the same number in both. The field holds 16 bits.
    Put16(zip, 0), Put16(zip, 0), Put16(zip, uint16_t(entries.size())), Put16(zip, uint16_t(entries.size()));
    Put32(zip, uint32_t(dir.size())), Put32(zip, dirOffset), Put16(zip, 0);
    return zip;
}

std::string TempFile(const std::string& name, const std::string& bytes) {
    auto path = std::filesystem::temp_directory_path() / ("roomlock_models_" + name);
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete before its path is returned. A later call with the same name overwrites it.
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
}

TEST(ModelZip, ReadsStoredAndDeflatedEntriesAndRefusesDamage) {
    std::string text(5000, 'x');
    // Steps of 7 run through all 26 letters before repeating, so the text packs well yet a
    // misplaced byte would still show in the comparison.
    for (size_t i = 0; i < text.size(); ++i) text[i] = char('a' + (i * 7) % 26);
    std::string bytes = MakeZip({{"a/stored.txt", "plain", false}, {"a/packed.obj", text, true}});
    tools::ZipArchive zip;
    ASSERT_TRUE(zip.Open(TempFile("ok.zip", bytes))) << zip.error();
    // The names are expected in sorted order, not in the order written: the stored entry went in
    // first.
    EXPECT_EQ(zip.Names(), (std::vector<std::string>{"a/packed.obj", "a/stored.txt"}));
    EXPECT_EQ(zip.Read("a/stored.txt").value_or(""), "plain");
    EXPECT_EQ(zip.Read("a/packed.obj").value_or(""), text);
    EXPECT_FALSE(zip.Read("missing").has_value());

    // One flipped byte in the packed data: refused, not returned half-right.
    std::string broken = bytes;
    // Packing the same text with the same settings gives the same bytes, so searching for them
    // finds where the entry's data starts without parsing headers.
    size_t packedAt = bytes.find(RawDeflate(text));
    ASSERT_NE(packedAt, std::string::npos);
    // Byte 40 lies in the packed data, so headers and directory stay intact: Open must still
    // succeed and only Read may fail. XOR with a nonzero value guarantees the byte changes.
    broken[packedAt + 40] = char(broken[packedAt + 40] ^ 0x55);
    tools::ZipArchive damaged;
    ASSERT_TRUE(damaged.Open(TempFile("bad.zip", broken)));
    EXPECT_FALSE(damaged.Read("a/packed.obj").has_value());
    EXPECT_NE(damaged.error().find("corrupt"), std::string::npos) << damaged.error();

    // Not an archive at all, and no file.
    tools::ZipArchive none;
    EXPECT_FALSE(none.Open(TempFile("text.zip", "just some words, no directory here at all")));
    EXPECT_FALSE(none.Open("/nonexistent/furniture.sh3f"));
    EXPECT_FALSE(none.error().empty());
}

// ---------------------------------------------------------------- OBJ and MTL

TEST(ModelObj, ReadsFacesGroupsMaterialsAndSurvivesBadLines) {
    const std::string obj =
        "mtllib m.mtl\n"
        "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n"
        "vt 0 0\nvt 1 0\nvt 1 1\n"
        "vn 0 0 1\n"
        "o first\nusemtl red\n"
        "f 1/1/1 2/2/1 3/3/1 4//1\n"
        "g second part\n"
        "f -4 -3 -2\n"           // relative indices
        "f 1 2 99\n"             // out of range: dropped, counted
        "bogus line here\n"
        "f 1/9 2/9 3/9\n";       // a uv index past the end reads as none
    tools::ObjData d = tools::ReadObj(obj);
    // Of the four face lines, only the one naming vertex 99 is lost. The face with the bad uv
    // index stays.
    ASSERT_EQ(d.faces.size(), 3u);
    EXPECT_EQ(d.faces[0].corners.size(), 4u);
    // "4//1" names no uv, which reads as -1. Its normal, 1 in the file, becomes 0 because stored
    // indices count from zero.
    EXPECT_EQ(d.faces[0].corners[3].vt, -1);
    EXPECT_EQ(d.faces[0].corners[3].vn, 0);
    // Negative indices count back from the last vertex read so far: with four vertices, -4 is
    // index 0 and -2 is index 2.
    EXPECT_EQ(d.faces[1].corners[0].v, 0);
    EXPECT_EQ(d.faces[1].corners[2].v, 2);
    EXPECT_EQ(d.groups[size_t(d.faces[0].group)], "first");
    EXPECT_EQ(d.groups[size_t(d.faces[1].group)], "second part");
    EXPECT_EQ(d.faces[2].corners[0].vt, -1);
    // Only the vertex index 99 is counted. The uv index 9, also past its end, becomes -1 without
    // adding to this total.
    EXPECT_EQ(d.badIndices, 1);
    EXPECT_EQ(d.badLines, 1);
    ASSERT_EQ(d.materials.size(), 1u);
    // The usemtl line alone creates the material; it stays undeclared until ReadMtl meets its
    // newmtl.
    EXPECT_FALSE(d.materials[0].declared);

    tools::ReadMtl("newmtl red\nKd 0.9 0.1 0.1\nTr 0.25\nNs 50\nmap_Kd -s 2 2 1 -o 0 0 0 textures\\wood grain.jpg\n", d);
    EXPECT_TRUE(d.materials[0].declared);
    EXPECT_FLOAT_EQ(d.materials[0].diffuse.r, 0.9f);
    // Tr is transparency, the reverse of opacity, so 0.25 gives 1 - 0.25 = 0.75.
    EXPECT_FLOAT_EQ(d.materials[0].opacity, 0.75f);
    // The -s and -o options with their three numbers each are skipped, and the rest of the line is
    // the file name, space included.
    EXPECT_EQ(d.materials[0].diffuseMap, "textures\\wood grain.jpg");
}

TEST(ModelCatalog, ReadsJavaPropertiesWithEscapesAndContinuations) {
    std::string text =
        "# comment\n"
        "license=Free \\u00e9dition\n"
        "id#1=Lib#door\n"
        "name#1=Door \\\n    with frame\n"
        "model#1=/lib/door/door.obj\n"
        "width#1=96\ndepth#1=17.5\nheight#1=210\n"
        "modelRotation#1=1 0 0 0 0 1 0 -1 0\n"
        "creator#1=Caf\xe9\n";
    tools::FurnitureCatalog cat;
    // One piece of furniture is counted: keys ending in #1 belong to it, while license has no
    // number and describes the whole catalogue.
    ASSERT_EQ(cat.Read(text), 1u);
    // The expected text is split in two literals because the d of "dition" is a hex digit and
    // would otherwise be read as part of \xa9.
    EXPECT_EQ(cat.license(), "Free \xc3\xa9" "dition");
    // Looked up without the leading slash that the catalogue text has.
    const tools::CatalogEntry* e = cat.FindByModel("lib/door/door.obj");
    ASSERT_NE(e, nullptr);
    // A backslash at the line's end joins it to the next, whose leading spaces are dropped,
    // leaving the single space before the backslash.
    EXPECT_EQ(e->name, "Door with frame");
    EXPECT_EQ(e->creator, "Caf\xc3\xa9");
    EXPECT_FLOAT_EQ(e->depth, 17.5f);
    ASSERT_TRUE(e->modelRotation.has_value());
    EXPECT_EQ((*e->modelRotation)[7], -1.0f);
    EXPECT_EQ(cat.FindByModel("lib/none.obj"), nullptr);
}

// ---------------------------------------------------------------- triangulation and clean-up

float Area(const std::vector<Vec3>& pts, const std::vector<tools::Triangle>& tris, Vec3& normalSum) {
    float a = 0;
    normalSum = Vec3(0);
    for (auto& t : tris) {
        Vec3 n = glm::cross(pts[size_t(t[1])] - pts[size_t(t[0])], pts[size_t(t[2])] - pts[size_t(t[0])]);
        // Every triangle adds a positive area whichever way it faces, so overlapping triangles or
        // ones outside the outline push the sum above the expected value instead of cancelling.
        a += glm::length(n) / 2;
        normalSum += n;
    }
    return a;
}

TEST(ModelTriangulate, CoversEveryPolygonOnceKeepingItsWinding) {
    // A simple outline of n points gives n - 2 triangles, so the six-point L gives 4. A point on a
    // straight run still counts (5 points, 3 triangles), a repeated one does not (5 points, 2
    // triangles), and an outline without area gives none.
    struct Case {
        const char* name;
        std::vector<Vec3> points;
        size_t triangles;
        float area;
    };
    const std::vector<Case> cases = {
        {"triangle", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, 1, 0.5f},
        {"square", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, 2, 1},
        {"L shape", {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}}, 4, 3},
        {"clockwise L", {{0, 2, 0}, {1, 2, 0}, {1, 1, 0}, {2, 1, 0}, {2, 0, 0}, {0, 0, 0}}, 4, 3},
        {"collinear run", {{0, 0, 0}, {0.5f, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, 3, 1},
        {"repeated point", {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, 2, 1},
        {"tilted, in 3D", {{0, 0, 0}, {1, 0, 1}, {1, 1, 1}, {0, 1, 0}}, 2, std::sqrt(2.0f)},
        {"all on a line", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, 0, 0},
    };
    for (auto& c : cases) {
        auto tris = tools::Triangulate(c.points);
        Vec3 sum;
        EXPECT_EQ(tris.size(), c.triangles) << c.name;
        EXPECT_NEAR(Area(c.points, tris, sum), c.area, 1e-4f) << c.name;
        // Newell's normal of the outline: every triangle must face the same way.
        Vec3 newell(0);
        // The sum points along the outline's normal with twice its area as length: the unit square
        // gives (0, 0, 2), and a clockwise outline gives a negative z.
        for (size_t i = 0; i < c.points.size(); ++i) newell += glm::cross(c.points[i], c.points[(i + 1) % c.points.size()]);
        for (auto& t : tris) {
            Vec3 n = glm::cross(c.points[size_t(t[1])] - c.points[size_t(t[0])], c.points[size_t(t[2])] - c.points[size_t(t[0])]);
            // Strictly above zero, so a triangle without area fails as well as a flipped one. The
            // outline on a line has no triangles and never gets here.
            EXPECT_GT(glm::dot(n, newell), 0) << c.name;
        }
    }
}

TEST(ModelTriangulate, HandlesALargeConcaveOutline) {
    // A 64-point star: the kind of n-gon the library carries.
    std::vector<Vec3> star;
    for (int i = 0; i < 64; ++i) {
        // Even points lie at radius 1 and odd ones at 0.4, which makes 32 spikes with an inward
        // corner between each pair.
        float a = 2 * eng::math::PI * float(i) / 64, r = i % 2 ? 0.4f : 1.0f;
        star.push_back({std::cos(a) * r, std::sin(a) * r, 0});
    }
    auto tris = tools::Triangulate(star);
    // 64 - 2 = 62, since no three neighbouring points of the star lie on a line.
    EXPECT_EQ(tris.size(), 62u);
    float expected = 0;
    // Adds the triangles between the origin and each edge. The star runs counter-clockwise around
    // the origin, so each is positive, about 0.0196, and the total is about 1.2546.
    for (int i = 0; i < 64; ++i) expected += 0.5f * glm::cross(star[size_t(i)], star[size_t((i + 1) % 64)]).z;
    Vec3 sum;
    EXPECT_NEAR(Area(star, tris, sum), expected, 1e-4f);
}

// Expands the indexed mesh to three positions per triangle, in order, the form the clean-up
// functions are given here. Corners shared through indices are repeated, so neighbours can be
// recognised only by equal positions.
std::vector<Vec3> Corners(const eng::MeshData& m) {
    std::vector<Vec3> out;
    for (uint32_t i : m.indices) out.push_back(m.vertices[i].position);
    return out;
}

TEST(ModelCleanup, CreaseNormalsShellsAndDegenerates) {
    // A cube's edges are 90 degrees: every corner keeps its face's normal.
    std::vector<Vec3> cube = Corners(eng::MeshBuilder::Cube());
    // The second argument is the crease angle in degrees; at 40, the cube's 90-degree edges must
    // stay sharp.
    auto normals = tools::CreaseNormals(cube, 40);
    for (size_t t = 0; t < cube.size() / 3; ++t) {
        Vec3 face = glm::normalize(glm::cross(cube[t * 3 + 1] - cube[t * 3], cube[t * 3 + 2] - cube[t * 3]));
        for (int k = 0; k < 3; ++k) EXPECT_GT(glm::dot(normals[t * 3 + size_t(k)], face), 0.999f);
    }
    EXPECT_EQ(tools::OpenEdgeCount(cube), 0u);
    // Positive because the faces wind outwards, and close to 1 for the unit cube.
    EXPECT_GT(tools::SignedVolume(cube), 0.99);

    // A 48-sided cylinder wall is smooth: normals point away from the axis.
    std::vector<Vec3> wall = Corners(eng::MeshBuilder::Lathe({{0.5f, 0}, {0.5f, 1}}, 48));
    auto smooth = tools::CreaseNormals(wall, 40);
    for (size_t i = 0; i < wall.size(); ++i) {
        Vec3 radial = glm::normalize(Vec3(wall[i].x, 0, wall[i].z));
        // This allows about 2.6 degrees. A flat side's own normal is 3.75 degrees off at its
        // corners, a dot of 0.9979, so normals left unblended would fail.
        EXPECT_GT(glm::dot(smooth[i], radial), 0.999f);
    }
    EXPECT_GT(tools::OpenEdgeCount(wall), 0u);  // an open tube

    // Turned inside out, a closed shell has a negative volume.
    std::vector<Vec3> inverted = cube;
    // Swapping two corners of each triangle reverses its winding and leaves the positions alone.
    for (size_t t = 0; t + 2 < inverted.size(); t += 3) std::swap(inverted[t + 1], inverted[t + 2]);
    EXPECT_LT(tools::SignedVolume(inverted), 0);

    EXPECT_TRUE(tools::IsDegenerate({0, 0, 0}, {1, 0, 0}, {2, 0, 0}));
    EXPECT_TRUE(tools::IsDegenerate({0, 0, 0}, {0, 0, 0}, {0, 1, 0}));
    // These corners are neither equal nor exactly on a line; the sliver is only 1e-7 high. The
    // small triangle after it is well shaped and has to be kept.
    EXPECT_TRUE(tools::IsDegenerate({0, 0, 0}, {1, 0, 0}, {0.5f, 1e-7f, 0}));
    EXPECT_FALSE(tools::IsDegenerate({0, 0, 0}, {0.01f, 0, 0}, {0, 0.01f, 0}));
}

// ---------------------------------------------------------------- manifest

TEST(ModelManifest, RefusesBadEntriesByNameAndKeepsTheGoodOnes) {
    const std::string text = R"({"models": [
      {"name": "good", "archive": "A.sh3f", "path": "a/b.obj", "licence": "CC0", "sizeCm": [10, 20, 30],
       "parts": [{"name": "leaf", "objects": ["sweethome3d_opening_on_hinge_1*"], "pivot": "hinge:sweethome3d_hinge_1*"},
                 {"name": "drawer", "box": [[0, 0, 0], [1, 1, 1]], "pivot": {"x": "min", "y": 0.5, "z": "max"}}]},
      {"name": "nosize", "archive": "A.sh3f", "path": "a/c.obj", "licence": "CC0"},
      {"name": "nocredit", "archive": "A.sh3f", "path": "a/d.obj", "licence": "CC-BY-3.0", "sizeCm": [1, 1, 1]},
      {"name": "bad/name", "archive": "A.sh3f", "path": "a/e.obj", "licence": "CC0", "sizeCm": [1, 1, 1]},
      {"name": "wronglicence", "archive": "A.sh3f", "path": "a/f.obj", "licence": "GPL", "sizeCm": [1, 1, 1]},
      {"name": "wrongtype", "archive": "A.sh3f", "path": "a/g.obj", "licence": "CC0", "sizeCm": [1, 1, 1], "creaseDeg": "sharp"},
      {"name": "good", "archive": "A.sh3f", "path": "a/h.obj", "licence": "CC0", "sizeCm": [1, 1, 1]}]})";
    tools::Manifest m;
    std::vector<std::string> errors;
    // The result is false as soon as one entry is refused, yet the manifest still receives the
    // good ones, which the checks below read.
    EXPECT_FALSE(tools::ReadManifest(text, m, errors));
    ASSERT_EQ(errors.size(), 6u);
    // Each bad entry gives one error containing its name. The second "good" is recognised by the
    // words "used twice" instead, as its name alone would not say what was wrong.
    for (const char* name : {"nosize", "nocredit", "bad/name", "wronglicence", "wrongtype", "used twice"}) {
        bool named = false;
        for (auto& e : errors) named = named || e.find(name) != std::string::npos;
        EXPECT_TRUE(named) << name;
    }
    ASSERT_GE(m.models.size(), 1u);
    const tools::ModelEntry& good = m.models[0];
    EXPECT_EQ(good.sizeCm, Vec3(10, 20, 30));
    ASSERT_EQ(good.parts.size(), 2u);
    EXPECT_EQ(good.parts[0].pivot.kind, tools::PivotRule::Kind::Hinge);
    // The "hinge:" prefix selects the kind of pivot and is cut off; the rest is kept as a name
    // pattern.
    EXPECT_EQ(good.parts[0].pivot.hingeObjects, "sweethome3d_hinge_1*");
    // Per axis, "min" is stored as -1 and "max" as 1, while a plain number such as 0.5 leaves the
    // marker 2.
    EXPECT_EQ(good.parts[1].pivot.anchor[0], -1);
    EXPECT_EQ(good.parts[1].pivot.anchor[1], 2);
    EXPECT_EQ(good.parts[1].pivot.anchor[2], 1);

    std::vector<std::string> none;
    tools::Manifest empty;
    EXPECT_FALSE(tools::ReadManifest("not json", empty, none));
    EXPECT_EQ(none.size(), 1u);
}

TEST(ModelManifest, GlobMatchesObjectNames) {
    struct Case {
        const char *pattern, *name;
        bool match;
    };
    // The pattern must cover the whole name, so "Drawer" does not match "Drawer.001". A star takes
    // any run, even an empty one, which is why "hinge_1*" also takes in hinge_12; a question mark
    // takes exactly one character.
    const Case cases[] = {{"sweethome3d_hinge_1*", "sweethome3d_hinge_1_Cylinder", true},
                          {"sweethome3d_hinge_1*", "sweethome3d_hinge_12", true},
                          {"Circle.00?", "Circle.003", true},
                          {"Circle.00?", "Circle.0031", false},
                          {"Drawer", "Drawer.001", false},
                          {"*drawer*", "SONGESAND_dresser_top_left_drawer_Cube.004", true},
                          {"*", "", true},
                          {"a*b*c", "aXXbYYc", true},
                          {"a*b*c", "aXXbYY", false}};
    for (auto& c : cases) EXPECT_EQ(tools::GlobMatch(c.pattern, c.name), c.match) << c.pattern << " ~ " << c.name;
}

// ---------------------------------------------------------------- painter and prefab

TEST(ModelPainter, ReadsColoursAndPaintsDeterministically) {
    eng::Color c;
    EXPECT_TRUE(tools::ParseColor("#ff8000", c));
    EXPECT_FLOAT_EQ(c.g, 128.0f / 255.0f);
    EXPECT_TRUE(tools::ParseColor("#f00a", c));
    // In the short form each digit is doubled: a becomes aa, which is 170.
    EXPECT_FLOAT_EQ(c.a, 170.0f / 255.0f);
    EXPECT_TRUE(tools::ParseColor(nlohmann::json::array({0.1, 0.2, 0.3}), c));
    // The alpha left in c by the previous call was 170 / 255, so a value of 1 shows that a
    // three-number array sets it.
    EXPECT_FLOAT_EQ(c.a, 1.0f);
    for (const char* bad : {"ff8000", "#ff800", "#gg0000", ""}) EXPECT_FALSE(tools::ParseColor(bad, c)) << bad;

    nlohmann::json desc = {{"size", {16, 8}}, {"ops", {{{"fill", "#102030"}}, {{"rect", {0, 0, 0.5, 1}}, {"color", "#ffffff"}}, {{"wobble", 1}}}}};
    std::vector<std::string> errors;
    tools::Canvas a = tools::Paint(desc, errors);
    ASSERT_EQ(errors.size(), 1u);  // the unknown step is named and skipped
    EXPECT_EQ(a.width, 16);
    EXPECT_EQ(a.height, 8);
    // The rectangle spans 0 to 0.5 of the width, columns 0 to 7 of 16, so the first pixel is white
    // and pixel 15 keeps the fill's red, hex 10 or 16.
    EXPECT_NEAR(a.px[0].r, 1.0f, 1e-5f);
    EXPECT_NEAR(a.px[15].r, 16.0f / 255.0f, 1e-5f);
    tools::Canvas b = tools::Paint(desc, errors);
    EXPECT_EQ(tools::EncodePng(a), tools::EncodePng(b));
}

TEST(ModelPrefab, PartsStandAtTheirPivotsWithCollidersAroundThem) {
    eng::Model model;
    model.materials.push_back({});
    auto part = [](const std::string& name, Vec3 pivot, Vec3 lo, Vec3 hi) {
        eng::ModelPart p;
        p.name = name;
        p.pivot = pivot;
        // The first two vertices are the box's opposite corners, so the triangle's bounds are
        // exactly lo to hi.
        p.vertices = {{lo, {0, 1, 0}, {0, 0}}, {hi, {0, 1, 0}, {1, 1}}, {{lo.x, hi.y, lo.z}, {0, 1, 0}, {0, 1}}};
        p.indices = {0, 1, 2};
        p.submeshes = {{0, 3, 0}};
        return p;
    };
    model.parts.push_back(part("body", {0, 0, 0}, {-1, 0, -1}, {1, 2, 1}));
    // Vertices are given relative to the pivot, not the model. This key is 0.01 deep, thinner than
    // the least collider depth checked below.
    model.parts.push_back(part("keys/key_1", {0.2f, 0.5f, -1}, {-0.01f, -0.01f, -0.005f}, {0.01f, 0.01f, 0.005f}));
    model.parts.push_back(part("fuses", {0.5f, 1, 0}, {-0.1f, -0.1f, -0.1f}, {0.1f, 0.1f, 0.1f}));
    model.parts.push_back(part("fuses/fuse3", {0.6f, 1.2f, 0}, {-0.03f, -0.01f, -0.01f}, {0.03f, 0.01f, 0.01f}));
    // Comes after the last part is added, so the bounds include them all.
    model.ComputeBounds();
    tools::PrefabOptions options;
    options.bodyCollider = false;
    nlohmann::json p = tools::ModelPrefab("thing", "Models/Kit/thing", model, options);
    EXPECT_EQ(p["components"].size(), 1u);  // body drawn, no collider
    // Returns a reference into the JSON, or to a static null value when the name is absent. The
    // static outlives the call, so the is_object checks can report a missing child.
    auto child = [](const nlohmann::json& n, const std::string& name) -> const nlohmann::json& {
        for (auto& c : n["children"])
            if (c["name"] == name) return c;
        static nlohmann::json none;
        return none;
    };
    const auto& key = child(child(p, "keys"), "key_1");
    ASSERT_TRUE(key.is_object());
    // No part is called "keys", so that level exists only because of the slash in the name, and
    // the key's position is its own pivot unchanged.
    EXPECT_NEAR(key["position"][0].get<float>(), 0.2f, 1e-5f);
    EXPECT_EQ(key["components"][1]["size"][2].get<float>(), 0.02f);  // thin parts padded to 2 cm
    const auto& fuse = child(child(p, "fuses"), "fuse3");
    ASSERT_TRUE(fuse.is_object());
    // Positions are relative to the parent: 0.6 - 0.5 = 0.1 across and 1.2 - 1 = 0.2 up. Using the
    // pivot as it stands would shift the fuse by its parent's offset a second time.
    EXPECT_NEAR(fuse["position"][0].get<float>(), 0.1f, 1e-5f);  // from its parent's pivot
    EXPECT_NEAR(fuse["position"][1].get<float>(), 0.2f, 1e-5f);
}

}  // namespace
