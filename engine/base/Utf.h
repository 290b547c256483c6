#pragma once
// UTF-8 and UTF-16 helpers. The game counts text lengths in UTF-16 units (as the tables and
// the typewriter do), while strings are held as UTF-8. Every function is safe on invalid
// UTF-8: a bad byte decodes as U+FFFD and consumes one byte, so loops always advance.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng::utf {

constexpr char32_t REPLACEMENT = 0xFFFD;

// Decodes the code point at s[i] and advances i past it (by at least one byte).
char32_t DecodeNext(std::string_view s, size_t& i);
// Appends the UTF-8 form of cp (invalid code points and surrogates become U+FFFD).
void Append(std::string& out, char32_t cp);
std::string Encode(char32_t cp);

std::u32string ToUtf32(std::string_view s);
std::string FromUtf32(std::u32string_view s);
std::u16string ToUtf16(std::string_view s);
std::string FromUtf16(std::u16string_view s);  // lone surrogates become U+FFFD

// Number of code points.
size_t Length(std::string_view s);
// Number of UTF-16 code units (code points above U+FFFF count two).
size_t Utf16Length(std::string_view s);
// The part of s that starts at UTF-16 unit `start` and spans `count` units (clamped to the
// text). A surrogate pair cut in half is dropped rather than emitted broken.
std::string Utf16Substring(std::string_view s, size_t start, size_t count = std::string::npos);
// The first `count` code points.
std::string Prefix(std::string_view s, size_t count);
// Byte offset where code point number `index` starts (s.size() when past the end).
size_t ByteOffsetOfCodePoint(std::string_view s, size_t index);
// Removes the last code point (for Backspace); answers false when s was empty.
bool PopBack(std::string& s);
// True when every byte sequence is well-formed UTF-8.
bool IsValid(std::string_view s);
// Replaces ill-formed sequences with U+FFFD.
std::string Sanitize(std::string_view s);

}  // namespace eng::utf
