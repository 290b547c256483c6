// Text: UTF helpers, rich-text markup, reveal, line breaking, best fit and missing glyphs.
#include <gtest/gtest.h>

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/asset/Resources.h"
#include "engine/base/Utf.h"
#include "engine/render/Texture.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/RichText.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Text.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/UiSystem.h"
#include "tests/ui/UiTestSupport.h"

using namespace eng;

namespace {

// Exercises text handling from the bottom up: UTF-8 helpers, markup, line layout, a drawn label,
// the glyph pages and the choice of fonts. Layout tests call TextLayout::Generate directly with
// settings from Box and need no scene; only the label test goes through a Harness and UiSystem.
// The font library and the glyph atlas are shared by the whole process, so tests that switch the
// language group end on Simplified Chinese, and the atlas test clears the atlas before and after
// itself.
TEST(Utf, CountsAndCutsByUtf16Units) {
    std::string s = "a\xC3\xA9\xE5\xBC\x80\xF0\x9F\x98\x80z";  // a é 开 😀 z
    // Length counts characters (5) and Utf16Length counts 16-bit units (6), because the emoji
    // takes a surrogate pair. The units are 0 a, 1 é, 2 开, 3 and 4 the emoji, 5 z.
    EXPECT_EQ(utf::Length(s), 5u);
    EXPECT_EQ(utf::Utf16Length(s), 6u);
    EXPECT_EQ(utf::Utf16Substring(s, 1, 2), "\xC3\xA9\xE5\xBC\x80");
    EXPECT_EQ(utf::Utf16Substring(s, 3, 2), "\xF0\x9F\x98\x80");
    // Units 4 and 5 are the emoji's second half and z, so only z comes back. A start past the end,
    // as in the next check, gives an empty string.
    EXPECT_EQ(utf::Utf16Substring(s, 4, 2), "z") << "half a surrogate pair is dropped, not broken";
    EXPECT_EQ(utf::Utf16Substring(s, 10, 3), "");
    EXPECT_EQ(utf::FromUtf16(utf::ToUtf16(s)), s);
    EXPECT_EQ(utf::Prefix(s, 3), "a\xC3\xA9\xE5\xBC\x80");
    std::string t = s;
    // Each call removes a whole character: first z, one byte, then the emoji, four bytes.
    ASSERT_TRUE(utf::PopBack(t));
    ASSERT_TRUE(utf::PopBack(t));
    EXPECT_EQ(t, "a\xC3\xA9\xE5\xBC\x80");
}

TEST(Utf, InvalidBytesDecodeAsReplacementAndNeverStall) {
    // In order: a byte that UTF-8 never uses, two sequences cut short, an overlong form, an
    // encoded surrogate, and a lone continuation byte between good letters.
    const std::string bad[] = {"\xFF", "\xC3", "\xE5\xBC", "\xC0\xAF", "\xED\xA0\x80", "ok\x80ok"};
    for (const auto& b : bad) {
        EXPECT_FALSE(utf::IsValid(b)) << b.size();
        std::string clean = utf::Sanitize(b);
        EXPECT_TRUE(utf::IsValid(clean));
        EXPECT_GE(utf::Length(b), 1u);
    }
    std::string t = "\xE5\xBC";  // a cut-off character
    // Broken input is taken off one byte at a time, so of the two bytes one is left and repeated
    // calls still reach the empty string.
    ASSERT_TRUE(utf::PopBack(t));
    EXPECT_EQ(t.size(), 1u);
}

TEST(RichText, TagsAreMarkupAndMalformedTextIsPlain) {
    // `shown` is what Strip must return and `ok` what Parse must return. An unknown tag is
    // ordinary text and no error; `ok` is false when a known tag is unclosed, crossed, stray or
    // has a bad colour, and then the whole string stays as written, its well-formed tags included.
    struct Case {
        const char* text;
        const char* shown;
        bool ok;
    };
    const Case cases[] = {
        {"<color=#ff0000>red</color> text", "red text", true},
        {"<color=#00ff0080>g</color>", "g", true},
        {"<color=red>a</color><size=20>b</size><b>c</b><i>d</i>", "abcd", true},
        {"<color=\"blue\">q</color>", "q", true},
        {"a < b and c > d", "a < b and c > d", true},
        {"<unknown>x</unknown>", "<unknown>x</unknown>", true},
        {"<b>open", "<b>open", false},
        {"<b><i>x</b></i>", "<b><i>x</b></i>", false},
        {"stray</color>", "stray</color>", false},
        {"<color=#zzzzzz>x</color>", "<color=#zzzzzz>x</color>", false},
    };
    for (const Case& c : cases) {
        std::vector<RichChar> chars;
        EXPECT_EQ(richtext::Parse(c.text, chars), c.ok) << c.text;
        EXPECT_EQ(richtext::Strip(c.text), c.shown) << c.text;
    }
    std::vector<RichChar> chars;
    richtext::Parse("<color=#ff0000>r</color>n", chars);
    ASSERT_EQ(chars.size(), 2u);
    // Colour is held per character. Where hasColor is false the label's own colour applies, as the
    // label test below shows.
    EXPECT_TRUE(chars[0].hasColor);
    EXPECT_EQ(chars[0].color, Color(1, 0, 0, 1));
    EXPECT_FALSE(chars[1].hasColor);
}

TEST(RichText, ARevealNeverShowsATag) {
    // 23 visible characters: the two no-break spaces at the front count, the tags do not. The bold
    // tag sits inside the colour tag so that some cuts fall within two open tags.
    const std::string text = "\xC2\xA0\xC2\xA0You found <color=#ffcc00>the <b>key</b></color>, <size=30>\xE5\xBC\x80</size>!";
    size_t visible = richtext::VisibleLength(text);
    EXPECT_EQ(visible, utf::Length(richtext::Strip(text)));
    std::string shownBefore;
    for (size_t n = 0; n <= visible; n++) {
        std::string prefix = richtext::VisiblePrefix(text, n);
        std::vector<RichChar> chars;
        // A cut inside tags has to close them again. At n = 17 the prefix ends after the k of
        // "key", with both colour and bold open; left unclosed they would make Parse return false
        // and the tags would appear as text.
        ASSERT_TRUE(richtext::Parse(prefix, chars)) << "prefix " << n << " is well-formed: " << prefix;
        EXPECT_EQ(chars.size(), n);
        std::string shown = richtext::Strip(prefix);
        EXPECT_EQ(shown.find('<'), std::string::npos) << shown;
        EXPECT_EQ(shown.compare(0, shownBefore.size(), shownBefore), 0) << "a reveal only adds";
        shownBefore = shown;
    }
    // The full reveal gives back the source byte for byte, markup included.
    EXPECT_EQ(richtext::VisiblePrefix(text, visible), text);
}

// `extents` is the width and height of the box; the remaining settings keep their defaults.
TextSettings Box(float fontSize, Vec2 extents) {
    TextSettings st;
    st.fontSize = fontSize;
    st.extents = extents;
    return st;
}

class TextLayoutTest : public ::testing::Test {
protected:
    // Passes false as the last argument, for tests that look only at lines, sizes and fit; tests
    // that need quads call Generate themselves with true.
    static TextLayoutResult Lay(const std::string& text, TextSettings st) {
        TextLayoutResult r;
        TextLayout::Generate(text, st, r, false);
        return r;
    }
    // Lines are kept as UTF-32, so one element is one character. at() throws on a bad index
    // instead of reading past the end.
    static std::string Line(const TextLayoutResult& r, int i) { return utf::FromUtf32(r.lines.at(i)); }
};

TEST_F(TextLayoutTest, WrapsAtSpacesBetweenCjkCharactersAndAtLineBreaks) {
    TextSettings st = Box(20, {120, 500});
    auto r = Lay("one two three four", st);
    ASSERT_GE(r.lineCount, 2);
    for (int i = 0; i < r.lineCount; i++) {
        std::string l = Line(r, i);
        // Among these four words only "one" contains "on", so a line with "on" but not "one" holds
        // a cut word.
        EXPECT_TRUE(l.find("on") == std::string::npos || l.find("one") != std::string::npos) << "words are kept whole";
        // The line is measured again by itself, with half a unit of slack over the box width of
        // 120.
        EXPECT_LE(TextLayout::PreferredWidth(l, st), 120.5f) << l;
    }
    // Two breaks in a row make an empty line of their own, which is why index 2 is empty and the
    // count is 4.
    r = Lay("first\nsecond\n\nfourth", st);
    ASSERT_EQ(r.lineCount, 4);
    EXPECT_EQ(Line(r, 0), "first");
    EXPECT_EQ(Line(r, 2), "");
    EXPECT_EQ(Line(r, 3), "fourth");
    // Chinese breaks between characters, never before closing punctuation.
    st.extents = {100, 500};
    r = Lay("开始游戏开始游戏。开始", st);
    ASSERT_GE(r.lineCount, 2);
    // Starts at 1 because the first line does not begin at a break.
    for (int i = 1; i < r.lineCount; i++) EXPECT_NE(r.lines[i][0], U'。');
    // No wrapping: one line per paragraph however long.
    st.horizontalOverflow = HorizontalWrapMode::Overflow;
    EXPECT_EQ(Lay("a very long line that would wrap", st).lineCount, 1);
}

TEST_F(TextLayoutTest, BestFitShrinksLongTranslationsIntoTheBox) {
    // Best fit picks a size from 14 to 40 and reports it in the result's fontSize. The short word
    // stays at the upper limit; the long sentence must come down until its height fits in 60.
    TextSettings st = Box(40, {300, 60});
    st.bestFit = true;
    st.minSize = 14;
    st.maxSize = 40;
    auto shortText = Lay("Começar", st);
    auto longText = Lay("Démarrer une nouvelle partie depuis le début", st);
    EXPECT_EQ(shortText.fontSize, 40);
    EXPECT_LT(longText.fontSize, 40);
    EXPECT_GE(longText.fontSize, 14);
    EXPECT_TRUE(longText.fits);
    EXPECT_LE(longText.size.y, 60.01f);
}

TEST_F(TextLayoutTest, EveryScriptOfTheGameHasGlyphsAndMissingOnesBecomeBoxes) {
    TextSettings st = Box(32, {800, 100});
    // Each group is tried with all five samples, not just its own language: a player may see text
    // in one script while the fonts are ordered for another.
    for (auto group : {LanguageGroup::SimplifiedChinese, LanguageGroup::TraditionalChinese, LanguageGroup::Japanese}) {
        FontLibrary::SetLanguageGroup(group);
        for (const char* s : {"开始游戏", "開始遊戲", "ゲーム開始", "Démarrer", "Começar"}) {
            TextLayoutResult r;
            TextLayout::Generate(s, st, r, true);
            // The samples contain no spaces, so quads and characters can be matched one to one;
            // Length counts characters, not bytes.
            EXPECT_EQ(r.quads.size(), utf::Length(s)) << s << ": one textured quad per character";
            for (auto& q : r.quads) EXPECT_TRUE(q.texture) << s;
        }
    }
    FontLibrary::SetLanguageGroup(LanguageGroup::SimplifiedChinese);
    TextLayoutResult r;
    TextLayout::Generate("\xF3\xA0\x80\x80", st, r, true);  // a private-use character no font has
    // One character gives four quads here, and the null texture below is what tells an outline
    // from a real glyph.
    EXPECT_EQ(r.quads.size(), 4u) << "drawn as a box outline";
    for (auto& q : r.quads) EXPECT_FALSE(q.texture);
}

TEST(TextComponent, LabelDrawsWithItsColourAndTagColours) {
    Harness h;
    Canvas* canvas = uitest::MakeCanvas("Canvas");
    auto* rt = uitest::MakeRect("Label", canvas->transform, {.size = {600, 100}});
    auto* text = rt->gameObject->AddComponent<Text>();
    text->fontSize = 30;
    text->color = Color(0, 0, 1, 1);
    text->text = "ab<color=#ff0000>cd</color>";
    h.Frame();
    UiDrawList list;
    UiSystem::BuildDrawList(list);
    // Four visible characters at four vertices each make 16. Vertices 0 to 7 belong to "ab", and
    // vertex 8 is the first of the tagged "c".
    ASSERT_EQ(list.vertices.size(), 16u);
    EXPECT_EQ(list.vertices[0].color, Color(0, 0, 1, 1));
    EXPECT_EQ(list.vertices[8].color, Color(1, 0, 0, 1));
    // Glyph quads sit on whole pixels.
    for (auto& v : list.vertices) {
        EXPECT_FLOAT_EQ(v.pos.x, std::round(v.pos.x));
        EXPECT_FLOAT_EQ(v.pos.y, std::round(v.pos.y));
    }
    // With markup off all 27 characters are drawn, giving 108 vertices. The same list is passed
    // again, so BuildDrawList has to replace the earlier 16 and not add to them.
    text->supportRichText = false;
    UiSystem::BuildDrawList(list);
    EXPECT_EQ(list.vertices.size(), utf::Length("ab<color=#ff0000>cd</color>") * 4) << "tags shown as text";
}

TEST(GlyphAtlas, ANewGlyphMarksOnlyItsOwnRectangleOfAOneBytePage) {
    // Starts from an empty atlas, so that the changed area found below comes from this test's
    // glyphs and not from an earlier test's.
    GlyphAtlas::Clear();
    const FontStack& stack = FontLibrary::Stack("", false);
    ASSERT_FALSE(stack.faces.empty());
    int ga = 0, gb = 0;
    // Find returns the face and writes the glyph index into its second argument. The index has
    // meaning only within that face, so the two are passed to Get together.
    const FontFace* fa = stack.Find(U'A', ga);
    const FontFace* fb = stack.Find(U'W', gb);
    ASSERT_TRUE(fa && fb);
    const GlyphBitmap& a = GlyphAtlas::Get(fa, ga, 40);
    ASSERT_TRUE(a.page);
    auto page = a.page;
    EXPECT_EQ(page->format, TextureFormat::Coverage8);
    // One byte of coverage per pixel, so the byte count equals width times height.
    EXPECT_EQ(page->pixels.size(), static_cast<size_t>(page->width) * page->height);
    auto rectOf = [&](const GlyphBitmap& g) {
        // Turns texture coordinates, fractions of the page, back into pixels. Rounding matters: a
        // product such as 40.9999 would be cut to 40 by a plain cast. x1 and y1 are exclusive.
        return Texture::Rect{static_cast<int>(std::lround(g.uvMin.x * page->width)), static_cast<int>(std::lround(g.uvMin.y * page->height)),
                             static_cast<int>(std::lround(g.uvMax.x * page->width)), static_cast<int>(std::lround(g.uvMax.y * page->height))};
    };
    Texture::Rect ra = rectOf(a);
    EXPECT_EQ(page->dirty.x0, ra.x0);
    EXPECT_EQ(page->dirty.y0, ra.y0);
    EXPECT_EQ(page->dirty.x1, ra.x1);
    EXPECT_EQ(page->dirty.y1, ra.y1);
    EXPECT_EQ(ra.x1 - ra.x0, a.width);
    int covered = 0;
    // Counts pixels that are more than half covered; an empty rectangle would pass the checks
    // above but fail the one after this loop.
    for (int y = ra.y0; y < ra.y1; y++)
        for (int x = ra.x0; x < ra.x1; x++) covered += page->pixels[static_cast<size_t>(y) * page->width + x] > 128;
    EXPECT_GT(covered, a.width * a.height / 8) << "the glyph's coverage is on the page";

    page->dirty = {};  // as the renderer leaves it after an upload
    uint64_t whole = page->wholeVersion;
    const GlyphBitmap& b = GlyphAtlas::Get(fb, gb, 40);
    // Has to be fatal, because rectOf scales by the first page's size and would give wrong pixels
    // for a glyph on another page.
    ASSERT_EQ(b.page, page);
    Texture::Rect rb = rectOf(b);
    EXPECT_EQ(page->dirty.x0, rb.x0);
    EXPECT_EQ(page->dirty.y0, rb.y0);
    EXPECT_EQ(page->dirty.x1, rb.x1);
    EXPECT_EQ(page->dirty.y1, rb.y1);
    // An unchanged version shows that the second glyph was reported through the small rectangle
    // alone.
    EXPECT_EQ(page->wholeVersion, whole);
    GlyphAtlas::Clear();
}

}  // namespace

namespace {

TEST(FontFallback, CharactersMissingFromTheSubsetComeFromTheSystemCollection) {
    FontLibrary::SetLanguageGroup(LanguageGroup::SimplifiedChinese);
    const FontStack& stack = FontLibrary::Stack("", false);
    ASSERT_FALSE(stack.faces.empty()) << "the system collection at least";
    int glyph = 0;
    // A rare character that no game text uses: the subset (when built) lacks it, the system has it.
    const FontFace* face = stack.Find(U'龘', glyph);
    ASSERT_TRUE(face);
    // Glyph 0 is by font convention the missing-glyph shape, so a face alone does not prove the
    // character was found.
    EXPECT_NE(glyph, 0);
    // The faces are tried in order and the system collection comes last, as the last resort.
    EXPECT_EQ(face, stack.faces.back());
    // Created only now, so that the single warning counted below can come only from the request
    // for the unknown font.
    uitest::LogCapture log;
    const FontStack& own = FontLibrary::Stack("Fonts/NoSuchFont", false);
    EXPECT_EQ(own.slots.size(), stack.slots.size()) << "an unknown font falls back to the defaults";
    EXPECT_EQ(log.warnings.size(), 1u);
}

// Every character of every text, in every language group and both weights, comes from our own
// subsets: the system collections (tens of megabytes) stay closed until a character is missing.
TEST(FontFallback, OurTextsNeverOpenTheSystemCollections) {
    auto file = Resources::FindFile("Jsons/LanguageData", {".json"});
    ASSERT_TRUE(file);
    auto rows = nlohmann::json::parse(*Resources::ReadFile(*file));
    std::u32string chars;
    for (auto& row : rows)
        for (auto& [key, text] : row.items())
            if (key != "key" && text.is_string()) chars += utf::ToUtf32(text.get<std::string>());
    // Counts occurrences, repeats included. It keeps the test from passing on a file that was
    // misread or nearly empty, where the loops below would have little to look up.
    ASSERT_GT(chars.size(), 1000u);
    for (LanguageGroup group : {LanguageGroup::SimplifiedChinese, LanguageGroup::TraditionalChinese, LanguageGroup::Japanese}) {
        FontLibrary::SetLanguageGroup(group);
        // Set again for each group: the end of the previous round opened the bold collection, and
        // the checks below need both to be closed.
        FontLibrary::SetSystemCollections("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
                                          "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc");
        for (bool bold : {false, true}) {
            const FontStack& stack = FontLibrary::Stack("", bold);
            ASSERT_FALSE(stack.faces.empty());
            // The bold weight must come from a real bold face, not from a thickened regular one.
            EXPECT_FALSE(stack.fauxBold);
            for (char32_t c : chars) {
                int glyph = 0;
                // Control characters and the zero-width space draw nothing, so fonts need no glyph
                // for them.
                if (c < 0x20 || c == 0x200B) continue;
                EXPECT_TRUE(stack.Find(c, glyph)) << "U+" << std::hex << uint32_t(c);
            }
            // Must stay ahead of the rare-character lookup below, which opens a collection on
            // purpose. The argument picks the weight: false for regular, true for bold.
            EXPECT_FALSE(FontLibrary::SystemOpened(false)) << "group " << int(group) << (bold ? " bold" : "");
            EXPECT_FALSE(FontLibrary::SystemOpened(true)) << "group " << int(group) << (bold ? " bold" : "");
        }
        // A bold character the subsets lack is drawn from the bold collection, opened for it.
        const FontStack& bold = FontLibrary::Stack("", true);
        int glyph = 0;
        const FontFace* face = bold.Find(U'龘', glyph);
        ASSERT_TRUE(face);
        EXPECT_TRUE(FontLibrary::SystemOpened(true));
        EXPECT_FALSE(FontLibrary::SystemOpened(false));
        EXPECT_EQ(face, bold.faces[1]) << "after the bold subset, before the regular one";
    }
    FontLibrary::SetLanguageGroup(LanguageGroup::SimplifiedChinese);
}

}  // namespace

namespace {

TEST_F(TextLayoutTest, NineAlignmentsPlaceTheBlockInTheBox) {
    // One short line in a 400x300 box: where its glyphs' bounds fall, per alignment.
    for (int a = 0; a < 9; a++) {
        TextSettings st = Box(30, {400, 300});
        st.alignment = static_cast<TextAnchor>(a);
        TextLayoutResult r;
        TextLayout::Generate("Mg", st, r, true);
        ASSERT_EQ(r.quads.size(), 2u);
        // Starts inside out, low corner huge and high corner hugely negative, so the first quad
        // sets both.
        Vec2 lo(1e9f), hi(-1e9f);
        for (auto& q : r.quads) {
            lo = glm::min(lo, q.lo);
            hi = glm::max(hi, q.hi);
        }
        Vec2 mid = (lo + hi) * 0.5f;
        // Alignments run row by row from the top left. For a = 5 the column is 2 and the row 1, so
        // the right edge is expected at 400 and the middle at 150. y grows upwards, which puts the
        // top row at 300.
        int col = a % 3, row = a / 3;
        float expectX = col == 0 ? 0 : col == 1 ? 200 : 400;
        float expectY = row == 0 ? 300 : row == 1 ? 150 : 0;
        // Compares the edge that the alignment pins: left, middle or right, and likewise top,
        // middle or bottom. The horizontal allowance of 6 leaves room for the blank margin beside
        // a glyph.
        float edgeX = col == 0 ? lo.x : col == 1 ? mid.x : hi.x;
        float edgeY = row == 0 ? hi.y : row == 1 ? mid.y : lo.y;
        EXPECT_NEAR(edgeX, expectX, 6) << "alignment " << a;
        EXPECT_NEAR(edgeY, expectY, 16) << "alignment " << a;  // line box vs ink: within the line's leading
        EXPECT_GE(lo.x, -1);
        EXPECT_LE(hi.x, 401);
        EXPECT_GE(lo.y, -1);
        EXPECT_LE(hi.y, 301);
    }
}

}  // namespace
