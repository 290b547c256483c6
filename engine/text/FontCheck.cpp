/*
 * Walks the tables of a font face inside the file's real size and reports whether their offsets
 * and counts stay within it. The face count and offset functions turn a collection index into the
 * offset that CheckFontFace takes. That function first fills a set of table spans from the
 * directory, then runs the character map, metrics and outline checks in that order, because later
 * steps read fields whose table lengths earlier steps have established. A fault in one of these
 * stops the walk with a reason in `why`. Kerning comes last and only sets flags, so damaged
 * kerning does not refuse the face.
 */
#include "engine/text/FontCheck.h"

#include <algorithm>
#include <string>
#include <vector>

// Sections: byte reading · the table directory · cmap · metrics · TrueType outlines · CFF ·
// kerning · the face as a whole. Each mirrors what stb_truetype reads, with real bounds.

namespace eng {

namespace {

// ---- byte reading -----------------------------------------------------------------------

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }
// Font files are big-endian. Each byte is widened before shifting, because a plain byte promotes
// to a signed int and a first byte of 0x80 or more would not fit after a shift by 24.
uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 | p[3];
}

// A span of the file; every read is checked against it.
struct Span {
    const uint8_t* data = nullptr;
    size_t size = 0;
    // Compares by subtraction, so a huge offset or count from the file cannot wrap round. With
    // size 100, Has(96, 4) holds and Has(96, 5) does not; an empty read exactly at the end is
    // allowed.
    bool Has(size_t at, size_t n) const { return at <= size && n <= size - at; }
    // The accessors do no checking themselves: call Has for the range first.
    uint16_t u16(size_t at) const { return U16(data + at); }
    uint32_t u32(size_t at) const { return U32(data + at); }
};

struct Table {
    uint32_t offset = 0, length = 0;
    // Offset 0 can stand for "absent" because FindTable refuses a directory record that gives 0.
    bool present() const { return offset != 0; }
};

// ---- the table directory ------------------------------------------------------------------

// The first record of a tag, as the library finds it; absent when the directory lacks it.
bool FindTable(const Span& file, size_t faceStart, const char* tag, Table& out, std::string& why) {
    out = {};
    // The caller must already have checked the 12-byte header and all 16-byte records;
    // CheckFontFace does so before its first call.
    uint16_t count = file.u16(faceStart + 4);
    for (uint32_t i = 0; i < count; i++) {
        size_t rec = faceStart + 12 + 16 * static_cast<size_t>(i);
        if (std::equal(tag, tag + 4, file.data + rec)) {
            // Table offsets count from the start of the file, not of the face, which is how faces
            // of a collection can share tables.
            out.offset = file.u32(rec + 8);
            out.length = file.u32(rec + 12);
            if (!file.Has(out.offset, out.length) || out.offset == 0) {
                why = std::string("table '") + tag + "' lies outside the file";
                return false;
            }
            return true;
        }
    }
    // A missing table is not a fault here: `out` stays empty and the caller decides through
    // present() whether it needs the table.
    return true;
}

// ---- cmap ---------------------------------------------------------------------------------

// The library keeps the first Microsoft Unicode (BMP or full) or Unicode-platform subtable.
bool CheckCmap(const Span& file, const Table& cmap, std::string& why) {
    // FindTable has already placed the table inside the file, so from here on offsets need
    // checking only against the table's own length.
    Span t{file.data + cmap.offset, cmap.length};
    // The comma form stores the reason and then returns false; the functions below use it
    // throughout.
    if (!t.Has(0, 4)) return why = "cmap table too short", false;
    uint16_t n = t.u16(2);
    if (!t.Has(4, 8 * static_cast<size_t>(n))) return why = "cmap encoding records run past the table", false;
    uint32_t sub = 0;  // the last record that qualifies wins, as in the reader
    for (uint16_t i = 0; i < n; i++) {
        size_t rec = 4 + 8 * static_cast<size_t>(i);
        uint16_t platform = t.u16(rec), encoding = t.u16(rec + 2);
        if ((platform == 3 && (encoding == 1 || encoding == 10)) || platform == 0) sub = t.u32(rec + 4);
    }
    // The subtable offset counts from the start of the cmap table, where the header sits, so 0 can
    // serve as "none found".
    if (!sub) return why = "no Unicode character map", false;
    if (!t.Has(sub, 4)) return why = "character map outside the cmap table", false;
    // Bounds run to the end of the cmap table, not to the length the subtable declares for itself.
    const size_t room = t.size - sub;
    Span s{t.data + sub, room};
    switch (s.u16(0)) {
        case 0:
            // The declared length includes the 6-byte header, hence the lower limit as well as the
            // upper one.
            if (s.u16(2) > room || s.u16(2) < 6) return why = "character map (format 0) runs past the table", false;
            return true;
        case 6:
            // A 10-byte header, then two bytes per character: 100 entries need 210 bytes.
            if (!s.Has(0, 10) || !s.Has(10, 2 * static_cast<size_t>(s.u16(8))))
                return why = "character map (format 6) runs past the table", false;
            return true;
        case 12:
        case 13:
            // A 16-byte header, then 12 bytes per group: 3 groups need 52 bytes. The count is 32
            // bits wide, so it is widened before multiplying.
            if (!s.Has(0, 16) || !s.Has(16, 12 * static_cast<size_t>(s.u32(12))))
                return why = "character map (format 12) runs past the table", false;
            return true;
        case 4: {
            if (!s.Has(0, 14)) return why = "character map (format 4) too short", false;
            // The header stores the segment count and search fields doubled, as byte sizes;
            // halving gives counts of entries.
            size_t segs = s.u16(6) >> 1;
            size_t searchRange = s.u16(8) >> 1, entrySelector = s.u16(10), rangeShift = s.u16(12) >> 1;
            // endCount, pad, startCount, idDelta, idRangeOffset
            if (segs == 0 || !s.Has(14, 8 * segs + 2)) return why = "character map (format 4) segments run past the table", false;
            // The binary search is steered by header fields; follow its farthest path.
            size_t search = 14 + rangeShift * 2;
            if (!s.Has(search, 2)) return why = "character map (format 4) search header is inconsistent", false;
            // Steps back one entry, as the search works from the entry before its candidate; the
            // trailing += 2 undoes this. The value is at least 12 here, so it cannot wrap.
            search -= 2;
            // Takes the forward step every time, which gives the farthest entry the search can
            // touch. For 39 segments the halved fields are 32, 5 and 7: it starts at 26, moves by
            // 32, 16, 8, 4 and 2 to 88, and the final 2 makes 90.
            for (size_t e = 0; e < entrySelector && e < 32; e++) {
                searchRange >>= 1;
                if (!s.Has(search + searchRange * 2, 2))
                    return why = "character map (format 4) search header is inconsistent", false;
                search += searchRange * 2;
            }
            if (entrySelector > 32) return why = "character map (format 4) search header is inconsistent", false;
            search += 2;
            // The search must end on an existing segment. In the example above (90 - 14) / 2 is
            // 38, the last of 39.
            if ((search - 14) / 2 >= segs) return why = "character map (format 4) search header is inconsistent", false;
            // Segments that map through the glyph array: their whole range must be inside.
            for (size_t i = 0; i < segs; i++) {
                // The four arrays lie one after another with a 2-byte pad after the first, so
                // startCount begins at 16 + 2 * segs and idRangeOffset at 16 + 6 * segs.
                uint16_t end = s.u16(14 + 2 * i), start = s.u16(16 + 2 * segs + 2 * i);
                uint16_t rangeOffset = s.u16(16 + 6 * segs + 2 * i);
                // A range offset of 0 means the glyph comes from idDelta alone, with no array
                // read; a segment that ends before it starts covers no character.
                if (!rangeOffset || end < start) continue;
                // The range offset counts from its own position in the file. With 2 segments,
                // segment 1 has its field at 30; an offset of 4 and a span of 10 characters put
                // the last entry at 30 + 4 + 18 = 52.
                size_t last = rangeOffset + static_cast<size_t>(end - start) * 2 + 16 + 6 * segs + 2 * i;
                if (!s.Has(last, 2)) return why = "character map (format 4) glyph array runs past the table", false;
            }
            return true;
        }
        default:
            return why = "character map format the reader does not know", false;
    }
}

// ---- metrics --------------------------------------------------------------------------------

bool CheckMetrics(const Table& head, const Table& hhea, const Table& hmtx, const Span& file, int numGlyphs, std::string& why) {
    // This length also covers the location format at byte 50, which CheckGlyf reads without a test
    // of its own, so the metrics check must run first.
    if (head.length < 54) return why = "head table too short", false;
    // Every size is scaled by this: 0 would make it infinite.
    uint16_t unitsPerEm = file.u16(head.offset + 18);
    if (unitsPerEm < 16 || unitsPerEm > 16384) return why = "head table gives " + std::to_string(unitsPerEm) + " units per em", false;
    if (hhea.length < 36) return why = "hhea table too short", false;
    size_t longMetrics = file.u16(hhea.offset + 34);
    // Glyphs past the long metrics reuse the last long advance, so there has to be at least one.
    if (longMetrics == 0) return why = "hhea declares no horizontal metrics", false;
    // Long metrics take 4 bytes and the remaining glyphs 2 each: 500 glyphs with 498 long metrics
    // need 1992 + 4 = 1996 bytes.
    size_t need = 4 * longMetrics + (static_cast<size_t>(numGlyphs) > longMetrics ? 2 * (numGlyphs - longMetrics) : 0);
    if (hmtx.length < need) return why = "hmtx table shorter than its glyphs", false;
    return true;
}

// ---- TrueType outlines --------------------------------------------------------------------

struct Glyf {
    Span file;
    Table loca, glyf;
    int locFormat = 0, numGlyphs = 0;
    std::vector<uint8_t> state;  // 0 unseen, 1 on the path, 2 good

    // A glyph's data runs from its own loca entry to the next one, so the table needs one entry
    // more than there are glyphs. The short format stores half offsets: an entry of 150 means byte
    // 300.
    bool Range(int g, size_t& start, size_t& end) const {
        if (locFormat == 0) {
            start = 2 * static_cast<size_t>(file.u16(loca.offset + 2 * g));
            end = 2 * static_cast<size_t>(file.u16(loca.offset + 2 * g + 2));
        } else {
            start = file.u32(loca.offset + 4 * static_cast<size_t>(g));
            end = file.u32(loca.offset + 4 * static_cast<size_t>(g) + 4);
        }
        return start <= end && end <= glyf.length;
    }

    // Checks one glyph and, through Outline, the parts it is built from. `g` must be below
    // numGlyphs, since it indexes `state` directly; the loop in CheckGlyf and the part test in
    // Outline both ensure it.
    bool Check(int g, int depth, std::string& why) {
        if (state[g] == 2) return true;
        if (state[g] == 1 || depth > 16) return why = "compound glyph refers to itself", false;
        size_t start = 0, end = 0;
        if (!Range(g, start, end)) return why = "glyph " + std::to_string(g) + " lies outside the glyf table", false;
        // Marked before descending, so a cycle is noticed: if glyph 5 uses 7 and 7 uses 5, the
        // second visit to 5 finds state 1. A part shared by several glyphs is found in state 2 and
        // accepted at once.
        state[g] = 1;
        // Equal offsets mean a glyph with no outline, such as a space, which has no header to
        // check. Otherwise the span is cut to this glyph's bytes, so its data may not run on into
        // the next glyph.
        bool ok = start == end || Outline(g, Span{file.data + glyf.offset + start, end - start}, depth, why);
        state[g] = ok ? 2 : 0;
        return ok;
    }

    bool Outline(int g, const Span& s, int depth, std::string& why) {
        const std::string bad = "glyph " + std::to_string(g) + " is damaged";
        if (!s.Has(0, 10)) return why = bad, false;
        int16_t contours = static_cast<int16_t>(s.u16(0));
        if (contours > 0) {
            size_t at = 10;
            // One end point per contour, plus the 2-byte instruction length that follows them.
            if (!s.Has(at, 2 * static_cast<size_t>(contours) + 2)) return why = bad, false;
            int prev = -1;
            for (int c = 0; c < contours; c++) {
                int endPt = s.u16(at + 2 * c);
                if (endPt <= prev) return why = bad, false;  // the reader sizes its points by these
                prev = endPt;
            }
            // End points are indexes of last points, so contours ending at 3 and 7 make 8 points.
            size_t points = static_cast<size_t>(prev) + 1;
            at += 2 * contours;
            // This may move past the end of the glyph; the Has test before the first flag catches
            // that.
            at += 2 + s.u16(at);  // instructions
            size_t xBytes = 0, yBytes = 0;
            // Coordinate sizes depend on the flags, so all flags are read first and the bytes they
            // call for are added up.
            for (size_t p = 0; p < points;) {
                if (!s.Has(at, 1)) return why = bad, false;
                uint8_t flag = s.data[at++];
                size_t repeat = 1;
                if (flag & 8) {
                    if (!s.Has(at, 1)) return why = bad, false;
                    repeat += s.data[at++];
                }
                // A repeat count may run past the last point; only the points that exist take
                // coordinate bytes.
                size_t n = std::min(repeat, points - p);
                // A short coordinate takes one byte, an unchanged one none, another two. Flag 0x0B
                // with a repeat byte of 3 covers 4 points, adding 4 bytes of x and 8 of y.
                xBytes += n * ((flag & 2) ? 1 : (flag & 16) ? 0 : 2);
                yBytes += n * ((flag & 4) ? 1 : (flag & 32) ? 0 : 2);
                p += repeat;
            }
            if (!s.Has(at, xBytes + yBytes)) return why = bad, false;
            return true;
        }
        if (contours == 0) return true;
        // Compound: components until one lacks MORE_COMPONENTS.
        size_t at = 10;
        for (;;) {
            if (!s.Has(at, 4)) return why = bad, false;
            uint16_t flags = s.u16(at), part = s.u16(at + 2);
            // Bit 1 selects 16-bit arguments over 8-bit ones. The next bits add one scale (2
            // bytes), two scales (4) or a full 2x2 matrix (8).
            at += 4 + ((flags & 1) ? 4 : 2);
            if (flags & 8) at += 2;
            else if (flags & 64) at += 4;
            else if (flags & 128) at += 8;
            if (!s.Has(0, at)) return why = bad, false;
            if (part >= numGlyphs) return why = bad + " (a part that does not exist)", false;
            // Each part is checked as a glyph in its own right, one level deeper, and its failure
            // passes up with its own reason.
            if (!Check(part, depth + 1, why)) return false;
            if (!(flags & 32)) return true;
        }
    }
};

bool CheckGlyf(const Span& file, const Table& head, const Table& loca, const Table& glyf, int numGlyphs, std::string& why) {
    Glyf g{file, loca, glyf, file.u16(head.offset + 50), numGlyphs, {}};
    if (g.locFormat > 1) return why = "unknown glyph location format", false;
    size_t need = (static_cast<size_t>(numGlyphs) + 1) * (g.locFormat ? 4 : 2);
    if (loca.length < need) return why = "loca table shorter than its glyphs", false;
    g.state.assign(static_cast<size_t>(numGlyphs), 0);
    // Since results are kept in `state`, a glyph already accepted as part of an earlier one is not
    // walked again.
    for (int i = 0; i < numGlyphs; i++)
        if (!g.Check(i, 0, why)) return false;
    return true;
}

// ---- CFF ----------------------------------------------------------------------------------

// The library's CFF cursor, with the table's real size: any read past it marks the font bad.
struct Buf {
    const uint8_t* data = nullptr;
    int cursor = 0, size = 0;
    // Shared by every copy and sub-range made from one cursor, while each has its own position. A
    // failed read therefore yields zero and goes on, and the caller can test the flag once after a
    // run of steps.
    bool* bad = nullptr;

    int get8() {
        if (cursor >= size) {
            *bad = true;
            return 0;
        }
        return data[cursor++];
    }
    // Unlike get8, this does not mark the font bad at the end; the zero it returns there stops the
    // operand loop in DictGetInts.
    int peek8() const { return cursor >= size ? 0 : data[cursor]; }
    uint32_t get(int n) {
        uint32_t v = 0;
        for (int i = 0; i < n; i++) v = v << 8 | static_cast<uint32_t>(get8());
        return v;
    }
    void seek(int o) {
        // Position `size` is legal, as it is where a fully read buffer stands. On failure the
        // cursor also goes there, so later reads find nothing.
        if (o > size || o < 0) {
            *bad = true;
            cursor = size;
        } else {
            cursor = o;
        }
    }
    void skip(int o) { seek(cursor + o); }
    Buf range(int o, int s) const {
        Buf r{nullptr, 0, 0, bad};
        if (o < 0 || s < 0 || o > size || s > size - o) {
            *bad = true;
            return r;
        }
        r.data = data + o;
        r.size = s;
        return r;
    }
};

// Steps over an index and returns its whole extent, header included, leaving `b` just behind it.
// Offsets start at 1, so the last one less 1 is the data length: 3 items with 1-byte offsets 1, 5,
// 9, 13 take 2 + 1 + 4 + 12 = 19 bytes. An empty index is just its 2-byte count.
Buf GetIndex(Buf& b) {
    int start = b.cursor;
    int count = static_cast<int>(b.get(2));
    if (count) {
        int offsize = b.get8();
        if (offsize < 1 || offsize > 4) {
            *b.bad = true;
            return b.range(0, 0);
        }
        b.skip(offsize * count);
        int last = static_cast<int>(b.get(offsize));
        if (last < 1) *b.bad = true;
        b.skip(last - 1);
    }
    return b.range(start, b.cursor - start);
}

// Takes the cursor by value, so the caller's position stays put. An item that does not exist marks
// the font bad, which also covers an empty index.
Buf IndexGet(Buf b, int i) {
    b.seek(0);
    int count = static_cast<int>(b.get(2));
    int offsize = b.get8();
    if (i < 0 || i >= count || offsize < 1 || offsize > 4) {
        *b.bad = true;
        return b.range(0, 0);
    }
    b.skip(i * offsize);
    int start = static_cast<int>(b.get(offsize));
    int end = static_cast<int>(b.get(offsize));
    if (end < start) {
        *b.bad = true;
        return b.range(0, 0);
    }
    // Offsets count from the byte before the data, which cancels the offset-size byte in the
    // header. In the 19-byte example, item 1 starts at 2 + 4 * 1 + 5 = 11 and is 9 - 5 = 4 bytes
    // long.
    return b.range(2 + (count + 1) * offsize + start, end - start);
}

// Decodes one dictionary integer; the first byte selects the length. Byte 139 gives 0, 247 then 10
// gives 118, and 251 then 10 gives -118, returned in its unsigned form.
uint32_t CffInt(Buf& b) {
    int b0 = b.get8();
    if (b0 >= 32 && b0 <= 246) return static_cast<uint32_t>(b0 - 139);
    if (b0 >= 247 && b0 <= 250) return static_cast<uint32_t>((b0 - 247) * 256 + b.get8() + 108);
    if (b0 >= 251 && b0 <= 254) return static_cast<uint32_t>(-(b0 - 251) * 256 - b.get8() - 108);
    if (b0 == 28) return b.get(2);
    if (b0 == 29) return b.get(4);
    return 0;
}

void SkipOperand(Buf& b) {
    if (b.peek8() == 30) {
        b.skip(1);
        while (b.cursor < b.size) {
            int v = b.get8();
            // A real number is packed two digits to a byte and ends at the first half-byte of 0xF.
            if ((v & 0xF) == 0xF || (v >> 4) == 0xF) break;
        }
    } else {
        CffInt(b);
    }
}

// Finds an operator and decodes the operands before it. When the key is absent `out` is left
// alone, so callers preset it with the default they want.
void DictGetInts(Buf b, int key, int count, uint32_t* out) {
    b.seek(0);
    while (b.cursor < b.size) {
        int start = b.cursor;
        while (b.peek8() >= 28) SkipOperand(b);
        int end = b.cursor;
        int op = b.get8();
        // Two-byte operators start with 12 and are looked up as 0x100 plus their second byte.
        if (op == 12) op = b.get8() | 0x100;
        if (op == key) {
            Buf operands = b.range(start, end - start);
            for (int i = 0; i < count && operands.cursor < operands.size; i++) out[i] = CffInt(operands);
            return;
        }
    }
}

// Walks a dictionary's private data and local subroutines only for the effect on the shared `bad`
// flag; the index it reaches is dropped. A font without either is accepted.
void GetSubrs(Buf cff, const Buf& fontDict) {
    uint32_t privateLoc[2] = {0, 0}, subrs = 0;
    DictGetInts(fontDict, 18, 2, privateLoc);
    if (!privateLoc[0] || !privateLoc[1]) return;
    // The operands come as size, then offset, hence the swapped order.
    Buf dict = cff.range(static_cast<int>(privateLoc[1]), static_cast<int>(privateLoc[0]));
    if (*cff.bad) return;
    DictGetInts(dict, 19, 1, &subrs);
    if (!subrs) return;
    // The subroutine offset is relative to the private dictionary: one at 2000 with an offset of
    // 60 gives 2060.
    cff.seek(static_cast<int>(privateLoc[1] + subrs));
    GetIndex(cff);
}

bool CheckCff(const Span& file, const Table& table, int numGlyphs, FontFaceCheck& out) {
    // The upper limit keeps the length within the int that Buf uses for sizes and positions.
    if (table.length < 4 || table.length > (1u << 29)) return out.why = "CFF table has an impossible size", false;
    bool bad = false;
    Buf b{file.data + table.offset, 0, static_cast<int>(table.length), &bad};
    b.skip(2);
    // Byte 2 holds the header's own size, which is where the first index begins.
    b.seek(b.get8());
    GetIndex(b);  // names
    // The indexes have no directory and follow one another, so each GetIndex call, even one whose
    // result is ignored, is needed to reach the next.
    Buf topIndex = GetIndex(b);
    Buf top = IndexGet(topIndex, 0);
    GetIndex(b);  // strings
    GetIndex(b);  // global subroutines
    uint32_t charstrings = 0, cstype = 2, fdArray = 0, fdSelect = 0;
    DictGetInts(top, 17, 1, &charstrings);
    DictGetInts(top, 0x100 | 6, 1, &cstype);
    DictGetInts(top, 0x100 | 36, 1, &fdArray);
    DictGetInts(top, 0x100 | 37, 1, &fdSelect);
    GetSubrs(b, top);
    if (bad) return out.why = "CFF header, indexes or top dictionary run past the table", false;
    if (cstype != 2 || charstrings == 0) return out.why = "CFF outlines of a kind the reader does not know", false;
    if (fdArray) {
        if (!fdSelect) return out.why = "CID-keyed CFF without its FDSelect", false;
        b.seek(static_cast<int>(fdArray));
        Buf dicts = GetIndex(b);
        Buf select = b.range(static_cast<int>(fdSelect), b.size - static_cast<int>(fdSelect));
        if (bad) return out.why = "CFF font dictionaries run past the table", false;
        // Reads the count through a temporary copy, so the cursor of `dicts` does not move.
        int count = static_cast<int>(Buf(dicts).get(2));
        for (int i = 0; i < count && !bad; i++) GetSubrs(b, IndexGet(dicts, i));
        int format = select.get8();
        if (format == 0) {
            // Format 0 has one byte per glyph.
            select.skip(numGlyphs);
        } else if (format == 3) {
            int ranges = static_cast<int>(select.get(2));
            // Each range takes 3 bytes, and a 2-byte end marker follows: 4 ranges need 14 bytes.
            select.skip(2 + 3 * ranges);
        }
        if (bad) return out.why = "CFF font dictionaries or FDSelect run past the table", false;
        out.fdSelectOffset = fdSelect;
    }
    b.seek(static_cast<int>(charstrings));
    GetIndex(b);
    if (bad) return out.why = "CFF outlines run past the table", false;
    out.cff = true;
    out.cffOffset = table.offset;
    out.cffLength = table.length;
    return true;
}

// ---- kerning --------------------------------------------------------------------------------

bool KernUsable(const Span& file, const Table& kern) {
    if (!kern.present()) return false;
    // 18 bytes are the table header and the first subtable's header; the 6-byte pairs start right
    // after, so 100 pairs need 618.
    if (kern.length < 18) return false;
    size_t pairs = file.u16(kern.offset + 10);
    return 18 + 6 * pairs <= kern.length;
}

// Besides testing the bounds, reports the largest index a lookup in this coverage table can yield,
// which GposUsable needs to size the pair set offsets.
bool CoverageFits(const Span& t, size_t at, size_t& maxIndex) {
    if (!t.Has(at, 4)) return false;
    size_t count = t.u16(at + 2);
    maxIndex = 0;
    switch (t.u16(at)) {
        case 1:
            maxIndex = count ? count - 1 : 0;
            return t.Has(at + 4, 2 * count);
        case 2:
            if (!t.Has(at + 4, 6 * count)) return false;
            for (size_t r = 0; r < count; r++) {
                size_t rec = at + 4 + 6 * r;
                uint16_t first = t.u16(rec), last = t.u16(rec + 2);
                // The index is the range's starting index plus the distance from its first glyph:
                // glyphs 40 to 49 starting at 5 reach 14.
                if (last >= first) maxIndex = std::max(maxIndex, static_cast<size_t>(t.u16(rec + 4)) + last - first);
            }
            return true;
        default:
            return true;  // the reader skips formats it does not know
    }
}

// Format 1 lists a class for each glyph of one run, format 2 uses 6-byte ranges; the count sits at
// a different place in each.
bool ClassDefFits(const Span& t, size_t at) {
    if (!t.Has(at, 4)) return false;
    switch (t.u16(at)) {
        case 1: return t.Has(at, 6) && t.Has(at + 6, 2 * static_cast<size_t>(t.u16(at + 4)));
        case 2: return t.Has(at + 4, 6 * static_cast<size_t>(t.u16(at + 2)));
        default: return true;
    }
}

// Pair adjustments (lookup type 2), the one part of GPOS the reader uses.
bool GposUsable(const Span& file, const Table& gpos) {
    if (!gpos.present()) return false;
    Span t{file.data + gpos.offset, gpos.length};
    if (!t.Has(0, 10)) return false;
    if (t.u16(0) != 1 || t.u16(2) != 0) return true;  // the reader ignores other versions
    size_t list = t.u16(8);
    if (!t.Has(list, 2)) return false;
    size_t lookups = t.u16(list);
    if (!t.Has(list + 2, 2 * lookups)) return false;
    for (size_t i = 0; i < lookups; i++) {
        // Offsets nest: a lookup counts from the list, a subtable from its lookup, and coverage,
        // class and pair set offsets from the subtable.
        size_t lookup = list + t.u16(list + 2 + 2 * i);
        if (!t.Has(lookup, 6)) return false;
        if (t.u16(lookup) != 2) continue;
        size_t subtables = t.u16(lookup + 4);
        if (!t.Has(lookup + 6, 2 * subtables)) return false;
        for (size_t k = 0; k < subtables; k++) {
            size_t sub = lookup + t.u16(lookup + 6 + 2 * k);
            if (!t.Has(sub, 8)) return false;
            size_t maxCoverage = 0;
            if (!CoverageFits(t, sub + t.u16(sub + 2), maxCoverage)) return false;
            // Value format 4 then 0 means a single advance for the first glyph and nothing for the
            // second, which fixes the 4-byte pair records and 2-byte class cells assumed below.
            if (t.u16(sub + 4) != 4 || t.u16(sub + 6) != 0) continue;  // value formats it skips
            uint16_t format = t.u16(sub);
            if (format == 1) {
                if (!t.Has(sub, 10)) return false;
                size_t sets = t.u16(sub + 8);
                // The reader fetches a pair set's offset before it compares the index with the count.
                if (!t.Has(sub + 10, 2 * std::max(sets, maxCoverage + 1))) return false;
                for (size_t s = 0; s < sets; s++) {
                    size_t set = sub + t.u16(sub + 10 + 2 * s);
                    if (!t.Has(set, 2) || !t.Has(set + 2, 4 * static_cast<size_t>(t.u16(set)))) return false;
                }
            } else if (format == 2) {
                if (!t.Has(sub, 16)) return false;
                if (!ClassDefFits(t, sub + t.u16(sub + 8)) || !ClassDefFits(t, sub + t.u16(sub + 10))) return false;
                size_t class1 = t.u16(sub + 12), class2 = t.u16(sub + 14);
                // One 2-byte cell for each pair of classes: 10 by 20 classes need 400 bytes after
                // the 16-byte header.
                if (!t.Has(sub + 16, 2 * class1 * class2)) return false;
            }
        }
    }
    return true;
}

}  // namespace

// ---- the face as a whole --------------------------------------------------------------------

constexpr uint8_t kCollectionTag[4] = {'t', 't', 'c', 'f'};

// Reads four bytes unchecked; CheckedFaceCount tests the size before calling it.
bool IsCollection(const uint8_t* data) { return std::equal(kCollectionTag, kCollectionTag + 4, data); }

int CheckedFaceCount(const uint8_t* data, size_t size) {
    if (!data || size < 12) return 0;
    Span file{data, size};
    if (IsCollection(data)) {
        uint32_t version = file.u32(4);
        if (version != 0x00010000 && version != 0x00020000) return 0;
        uint32_t n = file.u32(8);
        if (n == 0 || !file.Has(12, 4 * static_cast<size_t>(n))) return 0;
        return static_cast<int>(n);
    }
    // A file that is not a collection counts as one face whatever it holds; CheckFontFace judges
    // the format.
    return 1;
}

int CheckedFaceOffset(const uint8_t* data, size_t size, int index) {
    int n = CheckedFaceCount(data, size);
    // Null or too short data gives a count of 0, so each index is turned down here before the data
    // is read.
    if (index < 0 || index >= n) return -1;
    Span file{data, size};
    uint32_t offset = IsCollection(data) ? file.u32(12 + 4 * static_cast<size_t>(index)) : 0;
    if (!file.Has(offset, 12)) return -1;
    return static_cast<int>(offset);
}

FontFaceCheck CheckFontFace(const uint8_t* data, size_t size, int offset) {
    FontFaceCheck out;
    Span file{data, size};
    if (!data || offset < 0 || !file.Has(static_cast<size_t>(offset), 12)) return out.why = "no font header", out;
    size_t start = static_cast<size_t>(offset);
    uint32_t tag = file.u32(start);
    if (tag != 0x00010000 && tag != 0x4F54544F /*OTTO*/ && tag != 0x74727565 /*true*/ && tag != 0x31000000)
        return out.why = "not a TrueType or OpenType face", out;
    size_t tables = file.u16(start + 4);
    if (!file.Has(start + 12, 16 * tables)) return out.why = "table directory runs past the end of the file", out;

    Table cmap, loca, head, glyf, hhea, hmtx, kern, gpos, maxp, cff;
    for (auto [tag4, t] : {std::pair{"cmap", &cmap}, {"loca", &loca}, {"head", &head}, {"glyf", &glyf}, {"hhea", &hhea},
                           {"hmtx", &hmtx}, {"kern", &kern}, {"GPOS", &gpos}, {"maxp", &maxp}, {"CFF ", &cff}})
        if (!FindTable(file, start, tag4, *t, out.why)) return out;
    if (!cmap.present() || !head.present() || !hhea.present() || !hmtx.present())
        return out.why = "a required table (cmap, head, hhea, hmtx) is missing", out;
    // Without maxp the reader assumes 65535 glyphs and trusts every index: refuse instead.
    if (!maxp.present() || maxp.length < 6) return out.why = "maxp table missing or too short", out;
    // This count sets how much the metrics, outline and FDSelect checks demand of their tables.
    out.numGlyphs = file.u16(maxp.offset + 4);
    if (!CheckCmap(file, cmap, out.why)) return out;
    if (!CheckMetrics(head, hhea, hmtx, file, out.numGlyphs, out.why)) return out;
    // When both kinds of outline are present, glyf is checked and the CFF table is left out, so
    // `cff` stays false.
    if (glyf.present()) {
        if (!loca.present()) return out.why = "glyf without loca", out;
        if (!CheckGlyf(file, head, loca, glyf, out.numGlyphs, out.why)) return out;
    } else {
        if (!cff.present()) return out.why = "no outlines (neither glyf nor CFF)", out;
        if (!CheckCff(file, cff, out.numGlyphs, out)) return out;
    }
    out.kernOk = KernUsable(file, kern);
    out.gposOk = GposUsable(file, gpos);
    // `why` can hold a kerning note although the face is accepted, so test `ok`, not an empty
    // reason. If both tables are damaged, the GPOS note replaces the kern one.
    if (kern.present() && !out.kernOk) out.why = "kern table damaged; kerning off";
    if (gpos.present() && !out.gposOk) out.why = "GPOS table damaged; kerning off";
    out.ok = true;
    return out;
}

}  // namespace eng
