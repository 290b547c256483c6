/*
 * Lays text out in a rectangle whose origin is the bottom left, with y going up. Generate has
 * BuildItems resolve each character to a face and measure it in ems, BreakLines split the items at
 * a given size and MeasureLines decide how many lines are shown and whether they fit. Best fit
 * repeats the last two steps over trial sizes. Quads are then placed line by line, and only that
 * stage uses the glyph atlas. The preferred sizes come from the same path without quads.
 */
#include "engine/text/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/text/Font.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/GlyphAtlas.h"

namespace eng {

namespace {

// One shown character, measured in ems so every trial size of best fit reuses it.
struct Item {
    RichChar rc;
    const FontFace* face = nullptr;  // null: no face has it (drawn as a box)
    int glyph = 0;
    float sizeFactor = 1;  // tag size relative to the label's size
    float advanceEm = 0;
    float kernEm = 0;      // adjustment against the previous item
    float ascentEm = 0.88f, lineEm = 1.45f;  // of its face
    bool fauxBold = false;
};

// Refers to items by index, so it is valid only for the item list it was made from.
struct Line {
    size_t begin = 0, end = 0;  // items [begin, end)
    float width = 0;            // without trailing spaces
    float ascent = 0, height = 0;
};

// The no-break space 0x00A0 is left out on purpose, so no line breaks at it. The zero-width space
// 0x200B is included to allow a break where nothing shows.
bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000 || c == 0x200B; }
bool IsNewline(char32_t c) { return c == '\n'; }

bool IsCJK(char32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x20000 && c <= 0x2FFFF);
}

// Closing punctuation and small kana, which must not begin a line.
bool NoBreakBefore(char32_t c) {
    static const std::u32string set = U"，。、！？：；）」』】〉》〕｝…—ー・ゃゅょっぁぃぅぇぉャュョッァィゥェォ’”,.!?:;)]}%～";
    return set.find(c) != std::u32string::npos;
}
// Opening brackets and quotes, which must not end a line.
bool NoBreakAfter(char32_t c) {
    static const std::u32string set = U"（「『【〈《〔｛‘“([{";
    return set.find(c) != std::u32string::npos;
}

// Needs i >= 1. After a run of spaces the break comes before the next word, so the spaces stay on
// the earlier line. Next to a CJK character a break needs no space: "中文" may split, "中。" may not.
bool CanBreakBefore(const std::vector<Item>& items, size_t i) {
    char32_t prev = items[i - 1].rc.cp, cur = items[i].rc.cp;
    if (IsSpace(prev) && !IsSpace(cur)) return true;
    if (IsSpace(cur)) return false;
    if ((IsCJK(prev) || IsCJK(cur)) && !NoBreakBefore(cur) && !NoBreakAfter(prev)) return true;
    return false;
}

float ItemSize(const Item& it, float size) { return it.sizeFactor * size; }

float Advance(const Item& it, float size) {
    float s = ItemSize(it, size);
    // A tab is a fixed two ems, not a move to a tab stop.
    if (it.rc.cp == '\t') return 2.0f * s;
    if (it.rc.cp == 0x200B || it.rc.cp == '\r') return 0;
    // Leaves room for the box, which Generate draws from 0.05 to 0.55 of the size.
    if (!it.face) return 0.6f * s;
    float a = it.advanceEm * s;
    // Makes room for the second, shifted copy of the glyph: at size 48 that is max(1, 2) * 0.5 = 1
    // unit.
    if (it.fauxBold) a += std::max(1.0f, s / 24.0f) * 0.5f;
    return a;
}

void BuildItems(const std::string& text, const TextSettings& st, std::vector<Item>& items, bool& malformed) {
    std::vector<RichChar> chars;
    malformed = false;
    if (st.richText) malformed = !richtext::Parse(text, chars);
    else richtext::Plain(text, chars);
    items.clear();
    items.reserve(chars.size());
    bool baseBold = st.fontStyle == FontStyle::Bold || st.fontStyle == FontStyle::BoldAndItalic;
    // Fetched even for all-bold text, since its primary face gives the metrics of characters
    // without a face. Fetching the bold stack later does not move it.
    const FontStack& regular = FontLibrary::Stack(st.font, false);
    const FontStack* boldStack = nullptr;
    for (auto& rc : chars) {
        // Dropping '\r' makes "\r\n" behave as a single line break.
        if (rc.cp == '\r') continue;
        Item it;
        it.rc = rc;
        // Example: <size=30> in a label of 20 gives 1.5, so when best fit settles on 40 the
        // character is drawn at 60.
        if (rc.size > 0 && st.fontSize > 0) it.sizeFactor = rc.size / st.fontSize;
        bool bold = baseBold || rc.bold;
        const FontStack* stack = &regular;
        if (bold) {
            // Fetched at the first bold character only, because building the bold stack may open
            // the bold system collection.
            if (!boldStack) boldStack = &FontLibrary::Stack(st.font, true);
            stack = boldStack;
        }
        // These are looked up as a space so that they take the metrics of a real face and never
        // become a box.
        char32_t look = rc.cp == '\t' || rc.cp == 0x200B || rc.cp == '\n' ? U' ' : rc.cp;
        it.face = stack->Find(look, it.glyph);
        if (!it.face && look == 0x00A0) it.face = stack->Find(U' ', it.glyph);  // no-break space
        it.fauxBold = bold && stack->fauxBold;
        // Asked again for each character, as Find may have opened a face since the last one.
        const FontFace* metricsFace = it.face ? it.face : regular.primary();
        if (metricsFace) {
            float em = metricsFace->ScaleForSize(1);
            it.ascentEm = metricsFace->ascent() * em;
            it.lineEm = (metricsFace->ascent() - metricsFace->descent() + metricsFace->lineGap()) * em;
        }
        if (it.face) {
            float em = it.face->ScaleForSize(1);
            it.advanceEm = it.face->Advance(it.glyph) * em;
            // Kerning needs both glyphs from one face, and it does not reach across a line break.
            if (!items.empty() && items.back().face == it.face && !IsNewline(items.back().rc.cp))
                it.kernEm = it.face->Kern(items.back().glyph, it.glyph) * em;
        }
        items.push_back(it);
    }
}

// Measures items [begin, end) as one line.
Line MakeLine(const std::vector<Item>& items, size_t begin, size_t end, float size) {
    Line line;
    line.begin = begin;
    line.end = end;
    float w = 0, trimmed = 0;
    for (size_t k = begin; k < end; k++) {
        const Item& it = items[k];
        w += Advance(it, size) + (k > begin ? it.kernEm * ItemSize(it, size) : 0);
        // Trailing spaces move the pen but do not count in the width, so centred and right-aligned
        // lines are not pushed aside by them.
        if (!IsSpace(it.rc.cp)) trimmed = w;
        line.ascent = std::max(line.ascent, it.ascentEm * ItemSize(it, size));
        line.height = std::max(line.height, it.lineEm * ItemSize(it, size));
    }
    line.width = trimmed;
    if (line.height == 0) {  // an empty line takes the label's own size
        float asc = 0.88f, lh = 1.45f;
        if (!items.empty()) {
            // For a blank line in the middle, `begin` is its own '\n' item; the clamp covers an
            // empty line after the last item. Without items the defaults give a height of 29 at
            // size 20.
            const Item& ref = items[std::min(begin, items.size() - 1)];
            asc = ref.ascentEm, lh = ref.lineEm;
        }
        line.ascent = asc * size;
        line.height = lh * size;
    }
    return line;
}

// Breaks the items into lines at one size.
void BreakLines(const std::vector<Item>& items, float size, float width, bool wrap, std::vector<Line>& lines) {
    lines.clear();
    const float eps = 1e-3f;
    size_t start = 0;
    while (true) {
        float pen = 0;
        size_t lastBreak = start;  // start: no break opportunity yet
        size_t end = items.size(), next = items.size();
        bool newline = false, wrapped = false;
        for (size_t i = start; i < items.size(); i++) {
            const Item& it = items[i];
            if (IsNewline(it.rc.cp)) {
                end = i, next = i + 1, newline = true;
                break;
            }
            if (i > start && CanBreakBefore(items, i)) lastBreak = i;
            float adv = Advance(it, size) + (i > start ? it.kernEm * ItemSize(it, size) : 0);
            // The first item of a line is always accepted, so each pass moves forward even when
            // the width is 0. Spaces never cause a wrap; they hang over the edge.
            if (wrap && i > start && !IsSpace(it.rc.cp) && pen + adv > width + eps) {
                // With 10 units a character, "ab cd" in 45 overflows at 'd' and goes back to the
                // break before 'c', giving "ab " and "cd". A word without a break is cut where it
                // overflows: "abcd" in 25 gives "ab" and "cd".
                end = next = lastBreak > start ? lastBreak : i;
                wrapped = true;
                break;
            }
            pen += adv;
        }
        lines.push_back(MakeLine(items, start, end, size));
        if (newline) {
            start = next;
            if (start == items.size()) {  // a final "\n" leaves an empty last line
                lines.push_back(MakeLine(items, start, start, size));
                break;
            }
            continue;
        }
        if (!wrapped) break;
        // A wrapped line does not start with the spaces it broke at.
        start = next;
        while (start < items.size() && IsSpace(items[start].rc.cp)) start++;
        if (start >= items.size()) break;
    }
}

struct Measure {
    float width = 0, height = 0;
    int shown = 0;
    // Becomes false on overflow in height, or in width when lines are not wrapped.
    bool fits = true;
};

Measure MeasureLines(const std::vector<Line>& lines, float lineSpacing, const TextSettings& st) {
    Measure m;
    float cursor = 0;
    const float eps = 0.01f;
    bool truncate = st.verticalOverflow == VerticalWrapMode::Truncate;
    for (size_t i = 0; i < lines.size(); i++) {
        float c = cursor;
        // Spacing applies from the second line on. Three lines of 29 at spacing 1.2 take 29 + 34.8
        // + 34.8 = 98.6.
        if (i > 0) c += lines[i].height * (lineSpacing - 1);
        c += lines[i].height;
        if (c > st.extents.y + eps) {
            m.fits = false;
            // The first line is kept however tall it is, so truncation never hides the whole text;
            // `fits` is false all the same.
            if (truncate && i > 0) break;
        }
        cursor = c;
        m.width = std::max(m.width, lines[i].width);
        m.shown = static_cast<int>(i + 1);
    }
    m.height = cursor;
    // Checked only without wrapping, since wrapped lines were already broken to the width.
    if (st.horizontalOverflow == HorizontalWrapMode::Overflow && m.width > st.extents.x + eps) m.fits = false;
    return m;
}

// Draws a hollow frame from four bars of thickness t and sets no texture on them. The side bars
// stop short of the top and bottom ones, so translucent colours do not double at the corners.
void EmitBox(TextLayoutResult& out, Vec2 lo, Vec2 hi, float t, const Item& it) {
    auto q = [&](Vec2 a, Vec2 b) {
        TextQuad tq;
        tq.lo = a;
        tq.hi = b;
        tq.uvLo = Vec2(0, 1);
        tq.uvHi = Vec2(1, 0);
        tq.color = it.rc.color;
        tq.hasColor = it.rc.hasColor;
        out.quads.push_back(tq);
    };
    q(lo, Vec2(hi.x, lo.y + t));
    q(Vec2(lo.x, hi.y - t), hi);
    q(Vec2(lo.x, lo.y + t), Vec2(lo.x + t, hi.y - t));
    q(Vec2(hi.x - t, lo.y + t), Vec2(hi.x, hi.y - t));
}

}  // namespace

void TextLayout::Generate(const std::string& text, const TextSettings& st, TextLayoutResult& out, bool makeQuads) {
    out = TextLayoutResult{};
    std::vector<Item> items;
    BuildItems(text, st, items, out.malformedMarkup);
    bool wrap = st.horizontalOverflow == HorizontalWrapMode::Wrap;
    float lineSpacing = st.lineSpacing;
    std::vector<Line> lines;

    float size = std::max(st.fontSize, 0.0f);
    if (st.bestFit) {
        // At least 1, and the two limits may come in either order.
        int lo = std::max(1, std::min(st.minSize, st.maxSize)), hi = std::max(st.minSize, st.maxSize);
        int best = lo;
        // Binary search for the largest whole size that fits, relying on smaller sizes fitting
        // once a larger one does. From 10 to 40 the first try is 25; if it fits, 26 to 40 remains.
        // If none fits, the smallest size is used.
        while (lo <= hi) {
            int mid = (lo + hi) / 2;
            BreakLines(items, static_cast<float>(mid), st.extents.x, wrap, lines);
            if (MeasureLines(lines, lineSpacing, st).fits) best = mid, lo = mid + 1;
            else hi = mid - 1;
        }
        size = static_cast<float>(best);
        // Tags scale with the label when its size is fitted.
        if (st.fontSize > 0)
            for (auto& it : items)
                if (it.rc.size > 0) it.sizeFactor = it.rc.size / st.fontSize;
    }
    // Done again because `lines` holds the last trial, which need not be the best one.
    BreakLines(items, size, st.extents.x, wrap, lines);
    Measure m = MeasureLines(lines, lineSpacing, st);
    out.fontSize = size;
    out.lineCount = static_cast<int>(lines.size());
    out.shownLines = m.shown;
    out.fits = m.fits;
    out.size = Vec2(m.width, m.height);
    for (int li = 0; li < m.shown; li++) {
        std::u32string s;
        for (size_t k = lines[li].begin; k < lines[li].end; k++) s += items[k].rc.cp;
        out.lines.push_back(std::move(s));
    }
    // Measuring ends here, without rasterising a glyph or setting the caret.
    if (!makeQuads) return;

    // Vertical placement of the shown block.
    int a = static_cast<int>(st.alignment);
    // The alignment value counts through a grid of three by three: 5 gives row 1 and column 2,
    // middle right.
    int row = a / 3, col = a % 3;
    float W = st.extents.x, H = st.extents.y;
    // Upper edge of the block. With H = 100 and a block of 40 this is 100, 70 or 40 for top,
    // middle and bottom.
    float top = row == 0 ? H : row == 1 ? (H + m.height) * 0.5f : m.height;
    float ppu = st.pixelsPerUnit > 0 ? st.pixelsPerUnit : 1;
    float cursor = top;
    for (int li = 0; li < m.shown; li++) {
        const Line& line = lines[li];
        // Must match the sum in MeasureLines, or the block would not end at top - m.height.
        if (li > 0) cursor -= line.height * (lineSpacing - 1);
        float baseline = cursor - line.ascent;
        cursor -= line.height;
        // A line wider than the rectangle gets a negative start here when centred or
        // right-aligned, and so sticks out on the left.
        float pen = col == 0 ? 0 : col == 1 ? (W - line.width) * 0.5f : W - line.width;
        for (size_t k = line.begin; k < line.end; k++) {
            const Item& it = items[k];
            float s = ItemSize(it, size);
            if (k > line.begin) pen += it.kernEm * s;
            if (!IsSpace(it.rc.cp) && it.rc.cp != 0x00A0) {
                if (!it.face) {
                    // The frame is never thinner than one pixel.
                    float t = std::max(1.0f / ppu, s / 16.0f);
                    EmitBox(out, Vec2(pen + 0.05f * s, baseline), Vec2(pen + 0.55f * s, baseline + 0.7f * s), t, it);
                } else {
                    // Rasterised at the size in real pixels: 18 units at 1.5 pixels a unit gives
                    // 27.
                    int px = std::max(1, static_cast<int>(std::lround(s * ppu)));
                    // Taken by copy, because a later Get may empty the atlas and destroy the
                    // stored entry.
                    GlyphBitmap g = GlyphAtlas::Get(it.face, it.glyph, px);
                    if (g.page) {
                        TextQuad q;
                        // Bitmap offsets go down from the baseline, so they are negated. With yoff
                        // = -12, height 15 and one pixel a unit, the quad runs from 3 below the
                        // baseline to 12 above it.
                        q.lo = Vec2(pen + g.xoff / ppu, baseline - (g.yoff + g.height) / ppu);
                        q.hi = Vec2(pen + (g.xoff + g.width) / ppu, baseline - g.yoff / ppu);
                        // The lower corner takes the larger v, since texture rows run downwards.
                        q.uvLo = Vec2(g.uvMin.x, g.uvMax.y);
                        q.uvHi = Vec2(g.uvMax.x, g.uvMin.y);
                        q.texture = g.page;
                        q.color = it.rc.color;
                        q.hasColor = it.rc.hasColor;
                        out.quads.push_back(q);
                        if (it.fauxBold) {
                            // Half a stroke step, at least half a pixel, for a second copy that
                            // thickens the glyph to the right.
                            float d = std::max(1.0f, s * ppu / 24.0f) * 0.5f / ppu;
                            q.lo.x += d;
                            q.hi.x += d;
                            out.quads.push_back(q);
                        }
                    }
                }
            }
            pen += Advance(it, size);
        }
        // Overwritten for each line, so the caret ends at the bottom of the last shown line, after
        // any trailing spaces.
        out.caretPos = Vec2(pen, baseline - (line.height - line.ascent));
        out.caretHeight = line.height;
    }
}

// Width of the longest line with only '\n' breaking lines; the given extents do not affect it.
float TextLayout::PreferredWidth(const std::string& text, const TextSettings& settings) {
    TextSettings st = settings;
    st.horizontalOverflow = HorizontalWrapMode::Overflow;
    st.verticalOverflow = VerticalWrapMode::Overflow;
    st.bestFit = false;
    TextLayoutResult r;
    Generate(text, st, r, false);
    return r.size.x;
}

// Wrapping stays as set, so the height depends on extents.x; extents.y does not limit it.
float TextLayout::PreferredHeight(const std::string& text, const TextSettings& settings) {
    TextSettings st = settings;
    st.verticalOverflow = VerticalWrapMode::Overflow;
    st.bestFit = false;
    TextLayoutResult r;
    Generate(text, st, r, false);
    return r.size.y;
}

}  // namespace eng
