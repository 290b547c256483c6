// Damaged font files are refused with a message and never read out of bounds; the text system
// then falls back to the next font. (The font fuzz target finds the rarer cases.)
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/asset/Resources.h"
#include "engine/base/Log.h"
#include "engine/text/Font.h"
#include "engine/text/FontCheck.h"
#include "engine/text/FontLibrary.h"

namespace {

namespace fs = std::filesystem;

// Answers an empty vector when the file can't be opened, because a stream in a failed state yields
// no characters. The tests assert on the size before they index or slice the bytes.
std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The process id in the folder name keeps test processes that run at the same time from
// overwriting each other's files. The file goes into a "Fonts" subfolder because the fallback test
// uses the folder two levels above it as a resource root. The temporary stream closes at the end
// of its statement, so the bytes are on disk before the path is returned.
std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    fs::path dir = fs::temp_directory_path() / ("roomlock-font-" + std::to_string(::getpid()));
    fs::create_directories(dir / "Fonts");
    fs::path file = dir / "Fonts" / name;
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return file.string();
}

const std::string kBold = std::string(ROOMLOCK_BUILD_DIR) + "/assets/Fonts/RoomlockSC-Bold.otf";

// Every glyph operation the text system uses, over characters of our texts.
void Exercise(const eng::Font& font) {
    std::vector<uint8_t> px;
    for (int f = 0; f < font.faceCount(); f++) {
        const eng::FontFace* face = font.Face(f);
        if (!face) continue;
        int prev = 0;
        // The literal is wrapped in a u32string because a range-for over the bare array would also
        // visit its terminating zero.
        for (char32_t c : std::u32string(U"Roomlock 密室逃脱 ゲーム Zeit: 00:46")) {
            int g = face->FindGlyph(c), w, h, x, y;
            face->Advance(g);
            face->Kern(prev, g);
            face->Rasterize(g, face->ScaleForSize(32), px, w, h, x, y);
            prev = g;
        }
    }
}

// Font files store numbers big-endian. Each byte is widened to uint32_t before its shift, so a
// high byte of 0x80 or more doesn't land in the sign bit of an int. The caller keeps at + 3 inside
// the vector.
uint32_t Be32(const std::vector<uint8_t>& b, size_t at) { return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3]; }
void SetBe32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; i++) b[at + i] = uint8_t(v >> (24 - 8 * i));
}
// The directory record of a table, or 0.
size_t Record(const std::vector<uint8_t>& b, const char* tag) {
    // The table count sits in bytes 4 and 5. Records of 16 bytes follow the 12-byte header, each
    // with a tag, a checksum, an offset at +8 and a length at +12, so the third starts at 12 + 32
    // = 44. No record can start at 0, which leaves 0 free to mean "not found".
    int n = b[4] << 8 | b[5];
    for (int i = 0; i < n; i++)
        if (std::equal(tag, tag + 4, b.begin() + 12 + 16 * i)) return 12 + 16 * size_t(i);
    return 0;
}

TEST(FontDamage, OurSubsetPassesTheCheckAndReadsWhole) {
    auto bytes = ReadAll(kBold);
    ASSERT_FALSE(bytes.empty()) << kBold << " is missing (the build makes it)";
    auto check = eng::CheckFontFace(bytes.data(), bytes.size(), 0);
    EXPECT_TRUE(check.ok) << check.why;
    // The next test bends the "CFF " record, so the subset must have CFF outlines.
    EXPECT_TRUE(check.cff);
    auto font = eng::Font::LoadFromFile(kBold);
    ASSERT_TRUE(font && font->Face(0));
    EXPECT_NE(font->Face(0)->FindGlyph(U'R'), 0);
    Exercise(*font);
}

TEST(FontDamage, CutOrBentFilesAreRefusedWithTheirName) {
    auto whole = ReadAll(kBold);
    ASSERT_GT(whole.size(), 4096u);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // Twelve bytes are the header alone, and 100 bytes hold at most five whole records (12 + 5 *
    // 16 = 92). The larger cuts leave a directory that still describes the whole file.
    std::vector<Case> cases = {
        {"twelve-bytes.otf", {whole.begin(), whole.begin() + 12}},
        {"directory-only.otf", {whole.begin(), whole.begin() + 100}},
        {"first-quarter.otf", {whole.begin(), whole.begin() + whole.size() / 4}},
        {"first-half.otf", {whole.begin(), whole.begin() + whole.size() / 2}},
        {"three-quarters.otf", {whole.begin(), whole.begin() + whole.size() * 3 / 4}},
    };
    // Changes one 32-bit field in a fresh copy, so each case carries a single fault. A missing tag
    // fails the test but leaves only this lambda, and the other cases still run.
    auto bend = [&](const char* name, const char* tag, size_t field, uint32_t value) {
        Case c{name, whole};
        size_t rec = Record(c.bytes, tag);
        ASSERT_NE(rec, 0u) << tag;
        SetBe32(c.bytes, rec + field, value);
        cases.push_back(std::move(c));
    };
    // A length equal to the whole file runs past its end, since the table starts after the
    // directory.
    bend("cff-past-the-end.otf", "CFF ", 12, uint32_t(whole.size()));
    // Adding a length of 256 or more to this offset wraps around in 32 bits, so a check that adds
    // in that width would see a small, plausible end.
    bend("cmap-offset-wild.otf", "cmap", 8, 0xFFFFFF00u);
    bend("hmtx-short.otf", "hmtx", 12, 4);
    {
        // A character map whose subtable offset points far past its table.
        Case c{"cmap-subtable-wild.otf", whole};
        size_t cmap = Be32(c.bytes, Record(c.bytes, "cmap") + 8);
        int n = c.bytes[cmap + 2] << 8 | c.bytes[cmap + 3];
        // Every subtable offset is bent, so a reader can't pass by choosing another subtable. The
        // offset is the second half of an 8-byte record: for i = 1 it lies at cmap + 16.
        for (int i = 0; i < n; i++) SetBe32(c.bytes, cmap + 4 + 8 * size_t(i) + 4, 0x00FFFFF0u);
        cases.push_back(std::move(c));
    }
    int errorsBefore = eng::Log::ErrorCount();
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = Write(c.name, c.bytes);
        auto font = eng::Font::LoadFromFile(path);
        // A refusal may show as no font at all or as a font whose face 0 is null.
        EXPECT_TRUE(!font || !font->Face(0)) << "a damaged font was accepted";
        if (font) Exercise(*font);
    }
    EXPECT_GE(eng::Log::ErrorCount() - errorsBefore, int(cases.size()));
}

TEST(FontDamage, ADamagedSubsetFallsBackToTheSystemFace) {
    auto whole = ReadAll(kBold);
    ASSERT_FALSE(whole.empty());
    std::string path = Write("RoomlockSC.otf", {whole.begin(), whole.begin() + whole.size() / 2});
    Write("RoomlockSC-Bold.otf", {whole.begin(), whole.begin() + 12});
    auto roots = eng::Resources::Roots();
    std::vector<std::string> damagedFirst = {fs::path(path).parent_path().parent_path().string()};
    damagedFirst.insert(damagedFirst.end(), roots.begin(), roots.end());
    // The damaged folder goes ahead of the real roots, and the cache is cleared so that a font
    // loaded earlier can't answer instead.
    eng::Resources::SetRoots(damagedFirst);
    eng::Resources::ClearCache();
    eng::FontLibrary::SetSystemCollections("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
                                           "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc");
    for (bool bold : {false, true}) {
        const eng::FontStack& stack = eng::FontLibrary::Stack("", bold);
        int glyph = 0;
        const eng::FontFace* face = stack.Find(U'密', glyph);
        // Without the system collection the lookup still runs over the damaged files, but no glyph
        // is expected.
        if (fs::exists("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc")) {
            ASSERT_NE(face, nullptr);
            EXPECT_NE(glyph, 0);
        }
    }
    eng::Resources::SetRoots(roots);
    eng::Resources::ClearCache();
    eng::FontLibrary::SetSystemCollections("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
                                           "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc");
}

}  // namespace
