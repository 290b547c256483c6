/*
 * Converts between UTF-8, UTF-16 and UTF-32 and measures or cuts UTF-8 text by code point or
 * UTF-16 unit. UTF-8 is read through DecodeNext, which turns an undecodable byte into REPLACEMENT
 * and moves on, so malformed input cannot stall a loop, and the encoders write UTF-8 through
 * Append.
 */
#include "engine/base/Utf.h"

namespace eng::utf {

namespace {
bool IsCont(unsigned char c) { return (c & 0xC0) == 0x80; }
}  // namespace

// Moves i forward by at least one byte unless it is already at the end, which is what ends the
// callers' loops. The 0 returned at the end is also what a NUL byte decodes to, so callers test i
// instead.
char32_t DecodeNext(std::string_view s, size_t& i) {
    if (i >= s.size()) return 0;
    auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        i++;
        return b0;
    }
    int len;
    char32_t cp, min;
    // The lead byte gives the length, its payload bits and the smallest value that needs that
    // length. C3 A9: 3 from the lead, then 3 << 6 | 0x29 = 0xE9.
    if ((b0 & 0xE0) == 0xC0) {
        len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        i++;
        return REPLACEMENT;
    }
    if (i + len > s.size()) {
        i++;
        return REPLACEMENT;
    }
    for (int k = 1; k < len; k++) {
        auto b = static_cast<unsigned char>(s[i + k]);
        if (!IsCont(b)) {
            // Only the lead byte is skipped, so a valid character right after a broken sequence is
            // still found.
            i++;
            return REPLACEMENT;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not characters.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        i++;
        return REPLACEMENT;
    }
    i += len;
    return cp;
}

void Append(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = REPLACEMENT;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string Encode(char32_t cp) {
    std::string s;
    Append(s, cp);
    return s;
}

std::u32string ToUtf32(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) out += DecodeNext(s, i);
    return out;
}

std::string FromUtf32(std::u32string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char32_t c : s) Append(out, c);
    return out;
}

std::u16string ToUtf16(std::string_view s) {
    std::u16string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        char32_t cp = DecodeNext(s, i);
        if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600 here: the top ten bits give D83D, the low ten DE00.
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

std::string FromUtf16(std::u16string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); i++) {
        char32_t c = s[i];
        // A high surrogate followed by a low one makes a pair; one left alone becomes REPLACEMENT.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            i++;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = REPLACEMENT;
        }
        Append(out, c);
    }
    return out;
}

size_t Length(std::string_view s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); n++) DecodeNext(s, i);
    return n;
}

size_t Utf16Length(std::string_view s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size();) n += DecodeNext(s, i) >= 0x10000 ? 2 : 1;
    return n;
}

// Counts positions in UTF-16 units: for units 2 and 3 of a, U+1F600, b the result is only b, since
// U+1F600 holds units 1 and 2 and is not split.
std::string Utf16Substring(std::string_view s, size_t start, size_t count) {
    std::string out;
    size_t unit = 0;
    size_t end = count == std::string::npos ? std::string::npos : start + count;
    for (size_t i = 0; i < s.size() && unit < end;) {
        char32_t cp = DecodeNext(s, i);
        size_t w = cp >= 0x10000 ? 2 : 1;
        // Only whole characters that lie fully inside [start, end).
        if (unit >= start && unit + w <= end) Append(out, cp);
        unit += w;
    }
    return out;
}

std::string Prefix(std::string_view s, size_t count) {
    return std::string(s.substr(0, ByteOffsetOfCodePoint(s, count)));
}

// An index past the end gives s.size(), so Prefix then returns the whole text.
size_t ByteOffsetOfCodePoint(std::string_view s, size_t index) {
    size_t i = 0;
    for (size_t n = 0; n < index && i < s.size(); n++) DecodeNext(s, i);
    return i;
}

bool PopBack(std::string& s) {
    if (s.empty()) return false;
    // Walk back over continuation bytes, then check the sequence really ends at the end.
    size_t start = s.size() - 1;
    while (start > 0 && IsCont(static_cast<unsigned char>(s[start])) && s.size() - start < 4) start--;
    // 61 C3 A9: start goes back to 1, decoding from there ends at 3, the size, and 61 remains.
    // With 61 80 it ends at 1, not 2, so just the 80 goes.
    size_t i = start;
    DecodeNext(s, i);
    if (i != s.size()) start = s.size() - 1;  // malformed tail: drop one byte
    s.erase(start);
    return true;
}

bool IsValid(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        size_t before = i;
        char32_t cp = DecodeNext(s, i);
        if (cp == REPLACEMENT) {
            // A literal U+FFFD is three bytes; a decoding failure consumed one.
            if (i - before != 3) return false;
        }
    }
    return true;
}

std::string Sanitize(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) Append(out, DecodeNext(s, i));
    return out;
}

}  // namespace eng::utf
