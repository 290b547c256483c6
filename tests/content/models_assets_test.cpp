// The generated models as the game loads them: every library model of the manifest imported
// with normals and its catalogue size, every prop of the table with a model, a prefab and an
// icon in its atlas, and the credits naming every author the licences ask for.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "engine/asset/Resources.h"
#include "engine/harness/Harness.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/serialize/Prefab.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Sprite.h"

namespace {

using nlohmann::json;
using eng::Vec3;

std::string ReadText(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A missing or malformed file gives a discarded value instead of an exception; a test that asks it
// for a key then fails with a plain message.
json ReadJson(const std::string& file) { return json::parse(ReadText(file), nullptr, false); }

// What the build generated, against the hand-kept sources in the next constant; the tests compare
// one with the other.
const std::string kGen = std::string(ROOMLOCK_BUILD_DIR) + "/assets/";
const std::string kAssets = std::string(ROOMLOCK_ASSET_DIR) + "/";

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Problems of one model's geometry: NaNs, normals that are not unit length, bad indices.
std::string GeometryProblems(const eng::Model& m) {
    // Stops at the first problem and returns its text, or an empty string for none, so that a
    // comparison with "" prints the reason.
    for (auto& p : m.parts) {
        if (p.indices.empty()) return "part " + p.name + " is empty";
        for (auto& v : p.vertices) {
            // Has to come before the length test: a comparison with NaN is false, so a NaN normal
            // would slip through there. Infinite values are refused as well.
            if (!Finite(v.position) || !Finite(v.normal)) return "part " + p.name + " has a NaN";
            if (std::fabs(glm::length(v.normal) - 1) > 0.01f) return "part " + p.name + " has a normal of length " + std::to_string(glm::length(v.normal));
        }
        for (uint32_t i : p.indices)
            if (i >= p.vertices.size()) return "part " + p.name + " indexes past its vertices";
        // The range's end is exclusive, so a submesh may stop exactly at the last index. Each one
        // must also name an existing material.
        for (auto& s : p.submeshes)
            if (s.materialIndex >= m.materials.size() || s.indexStart + s.indexCount > p.indices.size())
                return "part " + p.name + " has a submesh out of range";
    }
    return "";
}

size_t Triangles(const eng::Model& m) {
    size_t n = 0;
    for (auto& p : m.parts) n += p.indices.size() / 3;
    return n;
}

TEST(ModelAssets, EveryManifestModelImportsAtItsCatalogueSize) {
    json manifest = ReadJson(kAssets + "Models/manifest.json");
    ASSERT_TRUE(manifest.contains("models"));
    for (auto& entry : manifest["models"]) {
        std::string name = entry["name"];
        SCOPED_TRACE(name);
        auto model = eng::Model::LoadFromFile(kGen + "Models/" + name + ".rlmesh");
        ASSERT_TRUE(model) << "not imported";
        EXPECT_EQ(GeometryProblems(*model), "");
        EXPECT_LT(Triangles(*model), 30000u);
        // Models stand on the ground with their origin at the middle of the base: bounds of -0.4
        // and 0.4 on x add up to 0, while 0 and 0.8 would fail.
        Vec3 lo = model->boundsMin, hi = model->boundsMax;
        EXPECT_NEAR(lo.y, 0.0f, 0.001f) << "bottom not at 0";
        EXPECT_NEAR(lo.x + hi.x, 0.0f, 0.002f) << "not centred on x";
        EXPECT_NEAR(lo.z + hi.z, 0.0f, 0.002f) << "not centred on z";
        // The catalogue gives centimetres and the engine uses metres: 80 becomes 0.8, and the
        // model may then differ by a tenth, 0.08, on that axis.
        Vec3 want(entry["sizeCm"][0].get<float>(), entry["sizeCm"][1].get<float>(), entry["sizeCm"][2].get<float>());
        want *= 0.01f;
        for (int a = 0; a < 3; ++a) EXPECT_NEAR(hi[a] - lo[a], want[a], want[a] * 0.1f) << "axis " << a;
        // Named parts are where the manifest says, and every texture resolves.
        for (auto& part : entry.value("parts", json::array())) EXPECT_NE(model->FindPart(part["name"]), nullptr) << part["name"];
        for (auto& m : model->materials) {
            // A material without a texture is allowed; only a name that leads nowhere is a fault.
            if (m.texture.empty()) continue;
            EXPECT_TRUE(eng::Resources::FindFile(m.texture, eng::Texture::Extensions())) << m.texture;
        }
    }
}

TEST(ModelAssets, HingedLeavesTurnAboutTheirHinges) {
    // The door leaf's pivot sits on the hinge side: its geometry lies to one side of it.
    for (const char* name : {"door", "door_wood", "door_exterior"}) {
        auto model = eng::Model::LoadFromFile(kGen + "Models/" + name + ".rlmesh");
        ASSERT_TRUE(model) << name;
        const eng::ModelPart* leaf = model->FindPart("leaf");
        ASSERT_NE(leaf, nullptr) << name;
        float width = leaf->boundsMax.x - leaf->boundsMin.x;
        // A leaf 0.9 wide that spans 0 to 0.9 passes, as does one from -0.9 to 0. One centred on
        // its pivot, from -0.45 to 0.45, is beyond the 0.09 allowance on both sides and fails.
        EXPECT_TRUE(leaf->boundsMax.x < width * 0.1f || leaf->boundsMin.x > -width * 0.1f) << name << ": pivot not at an edge";
        EXPECT_GT(width, 0.6f) << name;
    }
}

struct PropRow {
    int id;
    std::string atlas, sprite, render;
};

// A column missing from a row becomes 0 or an empty string, so the fault shows up in the test
// under that row's trace and not as an exception here.
std::vector<PropRow> PropRows() {
    std::vector<PropRow> rows;
    for (auto& r : ReadJson(kAssets + "Jsons/GamePropData.json"))
        rows.push_back({r.value("id", 0), r.value("atlasName", ""), r.value("spriteName", ""), r.value("renderPath", "")});
    return rows;
}

TEST(ModelAssets, EveryPropHasItsModelAndPrefab) {
    eng::Harness h;
    json index = ReadJson(kGen + "Models/Props/index.json");
    // The index of generated models is keyed by name, which has to equal the prop's sprite name;
    // the numeric id plays no part in the match.
    std::map<std::string, json> bySprite;
    for (auto& e : index) bySprite[e["name"]] = e;
    auto rows = PropRows();
    // Without this floor an empty or shortened table would let the loop below pass with little or
    // nothing checked.
    ASSERT_GT(rows.size(), 40u);
    for (auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.id) + " " + row.sprite);
        // Asked with count, because the subscript used next would quietly add an empty entry for
        // an unknown name.
        ASSERT_TRUE(bySprite.count(row.sprite)) << "no model made";
        // An entry without the flag counts as a placeholder, so a model has to be marked as
        // finished to pass.
        EXPECT_FALSE(bySprite[row.sprite].value("placeholder", true)) << "only a placeholder: describe it in props.json";
        auto prefab = eng::Resources::Load<eng::Prefab>(row.render);
        ASSERT_TRUE(prefab) << row.render;
        eng::GameObject* obj = eng::Instantiate(prefab);
        ASSERT_NE(obj, nullptr);
        auto* renderer = obj->GetComponent<eng::MeshRenderer>();
        auto* collider = obj->GetComponent<eng::BoxCollider>();
        // Both components are looked up on the prefab's root object, so a model on a child would
        // not be found.
        ASSERT_TRUE(renderer && renderer->model);
        ASSERT_NE(collider, nullptr);
        EXPECT_EQ(GeometryProblems(*renderer->model), "");
        EXPECT_GT(Triangles(*renderer->model), 0u);
        Vec3 lo = renderer->model->boundsMin, hi = renderer->model->boundsMax;
        // The box's corners lie half its size either side of its centre: centre 0.05 and size 0.1
        // give 0 to 0.1. The box must enclose the model on every axis, with a tenth of a
        // millimetre allowed for rounding.
        Vec3 clo = collider->center - collider->size * 0.5f, chi = collider->center + collider->size * 0.5f;
        for (int a = 0; a < 3; ++a) {
            EXPECT_LE(clo[a], lo[a] + 1e-4f);
            EXPECT_GE(chi[a], hi[a] - 1e-4f);
        }
        // Real sizes: nothing below a centimetre or above a metre (a slip of units shows here).
        float extent = glm::length(hi - lo);
        // The extent is the diagonal of the bounds, so a long thin prop is judged mainly by its
        // length.
        EXPECT_GT(extent, 0.01f);
        EXPECT_LT(extent, 1.0f);
        // Removed at once, so the props do not pile up in the scene as the loop goes on.
        eng::DestroyImmediate(obj);
    }
}

TEST(ModelAssets, EveryPropRecordNamesARealIconSprite) {
    std::map<std::string, std::shared_ptr<eng::SpriteAtlas>> atlases;
    for (auto& row : PropRows()) {
        SCOPED_TRACE(row.sprite);
        // A reference into the map, so the load below fills the entry and later rows of the same
        // atlas reuse it.
        auto& atlas = atlases[row.atlas];
        if (!atlas) atlas = eng::Resources::Load<eng::SpriteAtlas>("Atlases/" + row.atlas);
        ASSERT_TRUE(atlas) << "atlas " << row.atlas;
        ASSERT_TRUE(atlas->HasSprite(row.sprite));
        auto sprite = atlas->GetSprite(row.sprite);
        ASSERT_TRUE(sprite && sprite->texture);
        const eng::Texture& t = *sprite->texture;
        // The rectangle holds x and y, then width in z and height in w, in pixels. It must lie
        // inside the texture before the loops below index the pixels directly.
        ASSERT_GE(t.width, int(sprite->rect.x + sprite->rect.z));
        ASSERT_GE(t.height, int(sprite->rect.y + sprite->rect.w));
        // Square icons (the inventory slots are square), large enough for any slot.
        EXPECT_EQ(sprite->rect.z, sprite->rect.w);
        EXPECT_GE(sprite->rect.z, 200);
        // The icon shows something: a model that rendered to nothing (faces culled, off frame)
        // leaves its rectangle transparent.
        int covered = 0, total = 0;
        // Every fourth pixel each way is enough: a 200 by 200 icon gives 2500 samples, of which
        // more than 125 must be mostly opaque.
        for (int y = int(sprite->rect.y); y < int(sprite->rect.y + sprite->rect.w); y += 4)
            for (int x = int(sprite->rect.x); x < int(sprite->rect.x + sprite->rect.z); x += 4) {
                total++;
                if (t.pixels[(size_t(y) * size_t(t.width) + size_t(x)) * 4 + 3] > 128) covered++;
            }
        EXPECT_GT(covered, total / 20) << "the icon is (nearly) empty";
        // ...with a transparent border, so it sits on any background.
        EXPECT_EQ(t.pixels[(size_t(sprite->rect.y) * size_t(t.width) + size_t(sprite->rect.x)) * 4 + 3], 0);
    }
}

TEST(ModelAssets, CreditsNameEveryAttributedAuthor) {
    json manifest = ReadJson(kAssets + "Models/manifest.json");
    std::string credits = ReadText(kGen + "Credits/credits.txt");
    std::string readme = ReadText(kAssets + "Credits/README-credits.md");
    ASSERT_FALSE(credits.empty());
    ASSERT_FALSE(readme.empty());
    std::set<std::string> archives;
    for (auto& m : manifest["models"]) {
        // CC0 asks for no attribution, so such models need no entry and their archives are not
        // collected.
        if (m["licence"] == "CC0") continue;
        std::string title = m["title"], creator = m["creator"];
        // The quotes are part of the search, so a title that is only a piece of a longer one does
        // not count as named.
        EXPECT_NE(credits.find("\"" + title + "\""), std::string::npos) << title;
        EXPECT_NE(credits.find(creator), std::string::npos) << creator;
        EXPECT_NE(readme.find(creator), std::string::npos) << creator << " missing from README-credits.md";
        // A set, so each archive's licence link is checked once however many models came from it.
        archives.insert(m["archive"]);
    }
    for (auto& a : archives) {
        std::string url = manifest["archives"][a]["licenceUrl"];
        EXPECT_NE(credits.find(url), std::string::npos) << a;
        EXPECT_NE(readme.find(url), std::string::npos) << a;
    }
}

}  // namespace
