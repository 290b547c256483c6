// The generated font subsets: each exists, stays small, loads in stb_truetype and has a glyph
// for every character of the language table and of a few interface strings.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include <stb/stb_truetype.h>

namespace {

// Decodes UTF-8; the top bits of the first byte give the length. For C3 A9, C3 >> 5 is 6, so two
// bytes: C3 & 1F is 3, and 3 << 6 | 29 gives E9, the letter é.
std::vector<uint32_t> CodePoints(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
        uint32_t cp = len == 1 ? c : c & (0x7F >> len);
        // The bound on the string's size keeps a sequence cut off at the end from being read past
        // it.
        for (int k = 1; k < len && i + size_t(k) < s.size(); ++k) cp = cp << 6 | (static_cast<unsigned char>(s[i + size_t(k)]) & 0x3F);
        out.push_back(cp);
        i += size_t(len);
    }
    return out;
}

struct LoadedFont {
    // The font info keeps a pointer into these bytes, so they must live, unmoved, as long as it is
    // used. Returning the struct by value moves the vector and keeps its buffer.
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
    bool ok = false;
};

LoadedFont Load(const std::string& group) {
    LoadedFont f;
    std::ifstream in(std::string(ROOMLOCK_BUILD_DIR) + "/assets/Fonts/Roomlock" + group + ".otf", std::ios::binary);
    f.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // An unread file leaves ok false; stb_truetype would otherwise read a header that is not
    // there.
    if (!f.bytes.empty()) f.ok = stbtt_InitFont(&f.info, f.bytes.data(), stbtt_GetFontOffsetForIndex(f.bytes.data(), 0)) != 0;
    return f;
}

class FontSubset : public ::testing::TestWithParam<const char*> {};

TEST_P(FontSubset, LoadsAndIsSmall) {
    LoadedFont f = Load(GetParam());
    ASSERT_FALSE(f.bytes.empty()) << "Fonts/Roomlock" << GetParam() << ".otf is missing";
    EXPECT_TRUE(f.ok);
    // A lower bound too, since a subset that lost most of its glyphs could still load.
    EXPECT_GT(f.bytes.size(), 50u * 1024);
    EXPECT_LT(f.bytes.size(), 1536u * 1024) << "the subset should stay near 0.4 MB";
}

TEST_P(FontSubset, HasAGlyphForEverySampleString) {
    LoadedFont f = Load(GetParam());
    ASSERT_TRUE(f.ok);
    // Glyph index 0 is the font's missing-glyph entry, so anything else means the character is
    // covered.
    for (const char* text : {"开始游戏", "開始遊戲", "ゲーム開始", "Démarrer", "Começar", "0123456789 ×•✓", "不存在的多语言key",
                             "不存在的语言类型", "「」、。！？（）：…"})
        for (uint32_t cp : CodePoints(text)) EXPECT_NE(stbtt_FindGlyphIndex(&f.info, int(cp)), 0) << text << " U+" << std::hex << cp;
}

TEST_P(FontSubset, HasAGlyphForEveryCharacterOfTheLanguageTable) {
    LoadedFont f = Load(GetParam());
    ASSERT_TRUE(f.ok);
    std::ifstream in(std::string(ROOMLOCK_ASSET_DIR) + "/Jsons/LanguageData.json", std::ios::binary);
    if (!in) {
        GTEST_SKIP() << "no language table";
    }
    // Parsing without exceptions yields a discarded value for bad JSON, which the next line turns
    // into a test failure.
    nlohmann::json table = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(table.is_discarded());
    std::string missing;
    for (const auto& record : table)
        for (const auto& [column, text] : record.items()) {
            if (!text.is_string()) continue;
            // Control characters such as line breaks need no glyph. Missing ones are collected, so
            // one run lists them all.
            for (uint32_t cp : CodePoints(text.get<std::string>()))
                if (cp >= 0x20 && stbtt_FindGlyphIndex(&f.info, int(cp)) == 0) missing += " U+" + std::to_string(cp);
        }
    EXPECT_TRUE(missing.empty()) << "no glyph for" << missing;
}

INSTANTIATE_TEST_SUITE_P(FontContent, FontSubset, ::testing::Values("SC", "TC", "JP"));

}  // namespace
