// Materials from files, per-renderer copies, textures and their fallbacks (no GL needed).
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/asset/Resources.h"
#include "engine/harness/Harness.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "tests/render/RenderTestSupport.h"

using namespace eng;
using rendertest::LogCapture;

// Each key is given a value that the later checks can tell apart, so a key that is ignored or
// stored in the wrong field shows up.
TEST(Material, ReadsEveryKeyOfAMaterialFile) {
    rendertest::UseFixtureRoots();
    auto m = Material::FromJson(R"({"shader": "reveal", "color": "#ff8000", "texture": "Textures/quadrants",
        "emissive": [0.1, 0.2, 0.3], "roughness": 0.25, "metallic": 0.5, "transparent": true, "doubleSided": true,
        "tiling": [2, 3], "offset": [0.5, 0.25], "floats": {"_BloodAmount": 0.75},
        "colors": {"_RevealColor": [1, 0, 0, 1]}, "textures": {"_RevealTex": "Textures/marks"}})",
                                "inline.mat");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->shader, "reveal");
    // The middle pair of #ff8000 is hex 80, which is 128.
    EXPECT_NEAR(m->color.g, 128.0f / 255, 1e-3f);
    ASSERT_TRUE(m->mainTexture);
    EXPECT_EQ(m->mainTexture->width, 8);
    EXPECT_FLOAT_EQ(m->emissive.b, 0.3f);
    EXPECT_FLOAT_EQ(m->roughness, 0.25f);
    EXPECT_FLOAT_EQ(m->metallic, 0.5f);
    EXPECT_TRUE(m->transparent);
    EXPECT_TRUE(m->doubleSided);
    EXPECT_EQ(m->tiling, Vec2(2, 3));
    EXPECT_EQ(m->offset, Vec2(0.5f, 0.25f));
    EXPECT_FLOAT_EQ(m->GetFloat("_BloodAmount"), 0.75f);
    EXPECT_EQ(m->GetColor("_RevealColor"), Color(1, 0, 0, 1));
    ASSERT_TRUE(m->GetTexture("_RevealTex"));
    // This texture is 128 wide and the main one 8, so the two slots cannot have been mixed up
    // unnoticed.
    EXPECT_EQ(m->GetTexture("_RevealTex")->width, 128);
    // The common property names reach the plain fields.
    m->SetColor("_Color", Color::Green());
    EXPECT_EQ(m->color, Color::Green());
    // The property name and the plain field are two ways to the same value, so code that sets one
    // will see it in the other.
    EXPECT_EQ(m->GetColor("_EmissionColor"), m->emissive);
    EXPECT_EQ(m->GetTexture("_MainTex"), m->mainTexture);
    // The second argument is what a property that was never set gives back.
    EXPECT_FLOAT_EQ(m->GetFloat("_Missing", 7), 7);
}

// A bad value costs only its own key: the material still loads, and the log names what was wrong.
// Null is kept for text that is not JSON or whose top level is not an object.
TEST(Material, BadValuesKeepTheirDefaultsAndSaySo) {
    rendertest::UseFixtureRoots();
    LogCapture log;
    auto m = Material::FromJson(R"({"roughness": "shiny", "color": [1], "floats": {"_A": "x"}, "sparkle": 1,
                                    "texture": "Textures/nowhere"})",
                                "bad.mat");
    ASSERT_TRUE(m);
    EXPECT_FLOAT_EQ(m->roughness, 0.8f);
    EXPECT_EQ(m->color, Color::White());
    // A value of the wrong type is left out altogether, so HasFloat does not report a property
    // that holds a made-up number.
    EXPECT_FALSE(m->HasFloat("_A"));
    EXPECT_EQ(m->mainTexture, Texture::Checker()) << "a missing texture shows as the checker";
    EXPECT_TRUE(log.Contains("'roughness' should be a number"));
    EXPECT_TRUE(log.Contains("'color'"));
    EXPECT_TRUE(log.Contains("floats._A"));
    EXPECT_TRUE(log.Contains("unknown material key 'sparkle'"));
    EXPECT_TRUE(log.Contains("Textures/nowhere"));
    EXPECT_EQ(Material::FromJson("{not json", "broken.mat"), nullptr);
    EXPECT_EQ(Material::FromJson("[1, 2]", "array.mat"), nullptr);
}

// Changes made through material() must stay with one renderer, because the loaded material is
// shared by everyone who uses the same file.
TEST(Material, RendererMaterialIsItsOwnCopySharedMaterialIsNot) {
    rendertest::UseFixtureRoots();
    Harness h;
    auto shared = Resources::Load<Material>("Materials/grey_lit");
    ASSERT_TRUE(shared);
    auto* a = GameObject::Create("A")->AddComponent<MeshRenderer>();
    auto* b = GameObject::Create("B")->AddComponent<MeshRenderer>();
    for (auto* r : {a, b}) {
        r->model = Resources::Load<Model>("Builtin/Cube");
        r->materials = {shared};
    }
    EXPECT_EQ(a->sharedMaterial(), shared);
    // The first call makes the copy and later calls return the same one, so a caller may keep
    // changing it without losing earlier changes.
    Material* own = a->material();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, shared.get());
    EXPECT_EQ(a->material(), own) << "the copy is made once";
    own->SetFloat("_BloodAmount", 1);
    own->color = Color::Red();
    EXPECT_FALSE(shared->HasFloat("_BloodAmount"));
    EXPECT_EQ(b->sharedMaterial(), shared);
    // The other renderer still shows the file's grey after the first one's copy has turned red.
    EXPECT_EQ(b->sharedMaterial()->color, Color(0.5f, 0.5f, 0.5f, 1));
    // Without overrides the copy comes from the model's own table.
    auto* c = GameObject::Create("C")->AddComponent<MeshRenderer>();
    c->model = Resources::Load<Model>("Builtin/Sphere");
    ASSERT_NE(c->material(), nullptr);
    EXPECT_EQ(c->materialCount(), 1);
    LogCapture log;
    // This renderer has one material, so slot 0 is the only valid one. A slot out of range gives
    // null and a log line, which callers have to check for.
    EXPECT_EQ(c->material(3), nullptr);
    EXPECT_TRUE(log.Contains("no material in slot 3"));
}

TEST(MeshRenderer, MissingPartDrawsNothingAndIsLoggedOnce) {
    Harness h;
    auto* r = GameObject::Create("Chest")->AddComponent<MeshRenderer>();
    r->model = Resources::Load<Model>("Builtin/Cube");
    r->part = "Lid";
    LogCapture log;
    // The parts are asked for twice because a renderer does this again and again while drawing; a
    // wrong name must not fill the log.
    EXPECT_TRUE(r->DrawnParts().empty());
    EXPECT_TRUE(r->DrawnParts().empty());
    EXPECT_EQ(log.errors.size(), 1u);
    Vec3 lo, hi;
    // With nothing drawn there are no bounds, and lo and hi must not be used after a false result.
    EXPECT_FALSE(r->WorldBounds(lo, hi));
    r->part = "Cube";
    // Setting a valid name afterwards works at once, so the earlier failed lookup does not stick.
    ASSERT_EQ(r->DrawnParts().size(), 1u);
    r->transform->SetPosition({10, 0, 0});
    r->transform->SetLocalScale({2, 2, 2});
    ASSERT_TRUE(r->WorldBounds(lo, hi));
    // The unit cube at scale 2 reaches 1 m to either side of x = 10, which gives 9 to 11.
    EXPECT_NEAR(lo.x, 9, 1e-5f);
    EXPECT_NEAR(hi.x, 11, 1e-5f);
}

TEST(Texture, DecodesPngAndMakesItsFallbacks) {
    rendertest::UseFixtureRoots();
    auto q = Resources::Load<Texture>("Textures/quadrants");
    ASSERT_TRUE(q);
    ASSERT_EQ(q->width, 8);
    // Four bytes for each of the 8 x 8 pixels, 256 in all.
    ASSERT_EQ(q->pixels.size(), 8u * 8u * 4u);
    // Rows from the top: red at the top left, white at the bottom right.
    EXPECT_EQ(q->pixels[0], 255);
    EXPECT_EQ(q->pixels[1], 0);
    // The last pixel starts at byte 252. Its three colour bytes add up to 765 only if each of them
    // is 255.
    size_t last = q->pixels.size() - 4;
    EXPECT_EQ(q->pixels[last] + q->pixels[last + 1] + q->pixels[last + 2], 3 * 255);

    auto checker = Texture::Checker();
    // The same object comes back each time, which lets other tests recognise the fallback by
    // comparing pointers.
    EXPECT_EQ(checker, Texture::Checker());
    EXPECT_EQ(checker->pixels[0], 255);                 // magenta
    // Byte 32 is the ninth pixel of the top row, the first one of the next cell.
    EXPECT_EQ(checker->pixels[8 * 4], 0);               // black one cell over
    EXPECT_EQ(Texture::White()->pixels[2], 255);
    uint8_t px[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    auto t = Texture::FromPixels(2, 1, px);
    EXPECT_EQ(t->pixels, std::vector<uint8_t>(px, px + 8));
    LogCapture log;
    EXPECT_EQ(Texture::FromPixels(0, 5, px)->pixels.size(), 4u) << "a bad size gives one white pixel";
    EXPECT_EQ(Texture::LoadFromFile(ROOMLOCK_TEST_FIXTURES "/render/Scenes/basic.scene"), nullptr);
    // One error for the bad size and one for the file that is not an image.
    EXPECT_EQ(log.errors.size(), 2u);
}

TEST(Texture, AFileTextureCanWaitForItsPixelsAndGetsThemBack) {
    rendertest::UseFixtureRoots();
    auto decoded = Resources::Load<Texture>("Textures/quadrants");
    ASSERT_TRUE(decoded);
    // The flag is static and applies to whatever is loaded while it is set, so it is switched on
    // for this one load. LoadFromFile is called directly because Resources already holds the
    // decoded texture in its cache.
    Texture::decodeLater = true;
    auto later = Texture::LoadFromFile(decoded->file);
    Texture::decodeLater = false;
    ASSERT_TRUE(later);
    EXPECT_EQ(later->width, 8);
    EXPECT_EQ(later->height, 8);
    EXPECT_TRUE(later->pixels.empty()) << "only the size is read";
    ASSERT_TRUE(later->EnsurePixels());
    EXPECT_EQ(later->pixels, decoded->pixels);
    later->ReleasePixels();
    EXPECT_TRUE(later->pixels.empty());
    // Once released, the pixels are read from the file again and have to match the first decode
    // exactly.
    ASSERT_TRUE(later->EnsurePixels());
    EXPECT_EQ(later->pixels, decoded->pixels);
    // Pixels changed in code, or made in code, are never dropped.
    later->MarkDirty();
    // Releasing is allowed only while the file can restore the same pixels. After MarkDirty the
    // memory may hold changes that exist nowhere else, so the call leaves them alone.
    later->ReleasePixels();
    EXPECT_FALSE(later->pixels.empty());
    auto made = Texture::FromPixels(2, 2, nullptr);
    made->ReleasePixels();
    // A texture made without source data still has its 2 x 2 x 4 = 16 bytes, and no file to get
    // them back from.
    EXPECT_EQ(made->pixels.size(), 16u);
}

// Decoding on the pool: the size at once, the pixels (the same as a plain decode) when asked
// for, from many threads' worth of images at a time; a file that breaks after its header is
// said and gives no pixels (the renderer draws a checker), never a crash.
TEST(Texture, ImagesDecodedInParallelGiveThePixelsOfAPlainDecode) {
    rendertest::UseFixtureRoots();
    std::vector<std::shared_ptr<Texture>> plain, parallel;
    for (const char* name : {"quadrants", "marks", "painting", "rug", "wallpaper", "wood_dark", "wood_floor"}) {
        auto t = Resources::Load<Texture>(std::string("Textures/") + name);
        ASSERT_TRUE(t) << name;
        plain.push_back(t);
    }
    Texture::decodeInParallel = true;
    // All images are loaded before the pixels of any are asked for, so that several decodes can be
    // under way together.
    for (auto& t : plain) parallel.push_back(Texture::LoadFromFile(t->file));
    std::string broken = ::testing::TempDir() + "roomlock_broken.png";
    {
        // The cut file is made from the painting texture, entry 2 of the list.
        auto bytes = Resources::ReadFile(plain[2]->file);
        ASSERT_TRUE(bytes);
        FILE* f = std::fopen(broken.c_str(), "wb");
        ASSERT_TRUE(f);
        std::fwrite(bytes->data(), 1, bytes->size() / 2, f);  // the header and half the data
        std::fclose(f);
    }
    auto cut = Texture::LoadFromFile(broken);
    Texture::decodeInParallel = false;
    for (size_t i = 0; i < plain.size(); i++) {
        ASSERT_TRUE(parallel[i]);
        EXPECT_EQ(parallel[i]->width, plain[i]->width);
        EXPECT_EQ(parallel[i]->height, plain[i]->height);
        // EnsurePixels waits for the pool if the image is still being decoded, so decoding() must
        // be false once it returns.
        ASSERT_TRUE(parallel[i]->EnsurePixels());
        EXPECT_FALSE(parallel[i]->decoding());
        EXPECT_EQ(parallel[i]->pixels, plain[i]->pixels) << plain[i]->file;
    }
    ASSERT_TRUE(cut) << "the header is whole: the size is known";
    // The capture starts after the load, so the single error it counts is the one said when the
    // pixels are asked for.
    LogCapture log;
    EXPECT_FALSE(cut->EnsurePixels());
    EXPECT_TRUE(cut->pixels.empty());
    EXPECT_EQ(log.errors.size(), 1u);
    std::remove(broken.c_str());
}

// Scaling to powers of two (what a software rasteriser is sent): flat colour stays flat,
// each side keeps its colour, and across an edge a repeating texture blends with its far side
// while a clamped one does not.
TEST(Texture, ResamplingKeepsColoursAndHonoursTheWrap) {
    EXPECT_EQ(Texture::PowerOfTwoAtLeast(1), 1);
    EXPECT_EQ(Texture::PowerOfTwoAtLeast(136), 256);
    EXPECT_EQ(Texture::PowerOfTwoAtLeast(256), 256);
    EXPECT_EQ(Texture::PowerOfTwoAtLeast(100000), Texture::MAX_SIZE);
    // A number exactly halfway goes down: 3 becomes 2 and 768 becomes 512, while 769 is already
    // closer to 1024. Large values stop at MAX_SIZE.
    for (auto [n, want] : {std::pair{1, 1}, {3, 2}, {600, 512}, {768, 512}, {769, 1024}, {1024, 1024}, {100000, Texture::MAX_SIZE}})
        EXPECT_EQ(Texture::NearestPowerOfTwo(n), want) << n;
    // 3x1: red, red, blue.
    std::vector<uint8_t> src = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255};
    std::vector<uint8_t> out;
    // Both ways of averaging, on the stored bytes and in linear light, must keep these rules.
    for (bool srgb : {false, true}) {
        // Six grey pixels, 3 x 2, become sixteen, which makes 64 bytes. A tolerance of 1 allows
        // for rounding on the way through linear light.
        std::vector<uint8_t> flat(4 * 6, 128);
        Texture::Resample(flat.data(), 3, 2, 4, 4, srgb, true, out);
        ASSERT_EQ(out.size(), 64u);
        for (uint8_t v : out) EXPECT_NEAR(v, 128, 1);
        // The first of the 8 output pixels has its centre at 0.5 * 3 / 8 = 0.19 in source pixels,
        // left of the first source centre at 0.5. Its outer neighbour is therefore the edge pixel
        // itself when clamped, or the blue one from the far side when repeating.
        Texture::Resample(src.data(), 3, 1, 8, 1, srgb, false, out);
        EXPECT_EQ(out[0], 255) << "left end red";
        EXPECT_EQ(out[2], 0);
        EXPECT_EQ(out[7 * 4 + 2], 255) << "right end blue when clamped";
        EXPECT_EQ(out[7 * 4 + 0], 0);
        Texture::Resample(src.data(), 3, 1, 8, 1, srgb, true, out);
        EXPECT_GT(out[2], 0) << "left end takes some of the blue beyond the edge when repeating";
        EXPECT_GT(out[7 * 4 + 0], 0) << "and the right end some red";
        // The source is opaque throughout, so blending across the edge must leave alpha at 255.
        for (size_t i = 3; i < out.size(); i += 4) EXPECT_EQ(out[i], 255);
    }
}

// A side of one pixel stays one pixel and only the other side is averaged: 0 and 8 give 4, 100 and
// 50 give 75. In the plain 2 x 2 case 0, 255, 0, 255 average to 127.5 and round to 128, while 10,
// 10, 11, 10 give 10.25 and round to 10.
TEST(Texture, MipLevelsAverageTwoByTwoBlocksInLinearLight) {
    struct Case {
        const char* what;
        int w, h;
        bool srgb;
        std::vector<uint8_t> in;
        int outW, outH;
        std::vector<uint8_t> out;
    } cases[] = {
        {"plain data: the rounded mean", 2, 2, false, {0, 10, 200, 0, 255, 10, 200, 255, 0, 11, 200, 0, 255, 10, 200, 255},
         1, 1, {128, 10, 200, 128}},
        // Half black, half white is mid-grey in light, 188 in sRGB (not 128); alpha stays linear.
        {"colour", 2, 1, true, {0, 0, 0, 0, 255, 255, 255, 255}, 1, 1, {188, 188, 188, 128}},
        {"one pixel wide", 1, 4, false, {0, 0, 0, 0, 8, 8, 8, 8, 100, 100, 100, 100, 50, 50, 50, 50}, 1, 2,
         {4, 4, 4, 4, 75, 75, 75, 75}},
        {"an odd width drops its last column", 3, 2, false,
         {0, 0, 0, 0, 4, 4, 4, 4, 99, 99, 99, 99, 0, 0, 0, 0, 4, 4, 4, 4, 99, 99, 99, 99}, 1, 1, {2, 2, 2, 2}},
    };
    for (auto& c : cases) {
        std::vector<uint8_t> out;
        Texture::Downsample(c.in.data(), c.w, c.h, c.srgb, out);
        EXPECT_EQ(out, c.out) << c.what;
        // The output holds four bytes per pixel of the halved size.
        EXPECT_EQ(out.size(), static_cast<size_t>(c.outW) * c.outH * 4) << c.what;
    }
}

TEST(Texture, RectangleChangesAddUpAndStayInside) {
    auto t = Texture::FromPixels(16, 8, nullptr);
    uint64_t whole = t->wholeVersion;
    t->MarkDirty(2, 3, 4, 2);
    t->MarkDirty(10, 1, 20, 1);  // runs off the right edge
    // The rectangles cover x 2 to 6, y 3 to 5 and x 10 to 30, y 1 to 2. The second is cut at the
    // width of 16, and the box around both is 2 to 16 by 1 to 5, with the end values not included.
    EXPECT_EQ(t->dirty.x0, 2);
    EXPECT_EQ(t->dirty.y0, 1);
    EXPECT_EQ(t->dirty.x1, 16);
    EXPECT_EQ(t->dirty.y1, 5);
    EXPECT_EQ(t->wholeVersion, whole) << "a rectangle is not a change of the whole";
    // Both counters matter: version moves with any real change, wholeVersion only when the whole
    // texture is marked, so a reader can tell a partial change from a full one.
    uint64_t v = t->version;
    t->MarkDirty(20, 20, 5, 5);
    EXPECT_EQ(t->version, v) << "a rectangle outside the texture changes nothing";
    t->MarkDirty();
    // Marking everything brings the two counters level again.
    EXPECT_EQ(t->wholeVersion, t->version);
}

TEST(Material, AMissingTextureIsReportedOnceHoweverManyUseIt) {
    rendertest::UseFixtureRoots();
    Harness h;
    ModelMaterial m;
    m.name = "Painted";
    m.texture = "Textures/absent_for_models";
    // The three renderers share this model and set no materials of their own, so each gets its
    // material from the model's table, with the absent texture in it.
    auto model = MeshBuilder::ToModel(MeshBuilder::Cube(), "Box", m);
    LogCapture log;
    for (const char* name : {"A", "B", "C"}) {
        auto* r = GameObject::Create(name)->AddComponent<MeshRenderer>();
        r->model = model;
        ASSERT_TRUE(r->sharedMaterial());
        EXPECT_EQ(r->sharedMaterial()->mainTexture, Texture::Checker());
    }
    int reports = 0;
    // Counts only the lines about the checker, so other errors do not disturb the result. One
    // report per texture is wanted, not one per renderer.
    for (auto& e : log.errors) reports += e.find("drawing a checker") != std::string::npos;
    EXPECT_EQ(reports, 1);
}
