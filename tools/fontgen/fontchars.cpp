// fontchars: the characters the game's fonts must carry, as one UTF-8 text file for the
// subsetter: a base set (Latin, punctuation, kana, full-width forms, symbols the interface
// draws) plus every character of the language table.
//   fontchars <out.txt> <base.txt> [LanguageData.json]
// A missing or unreadable table is reported and the base set alone is written, so the
// fonts still build.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

namespace {

// Decodes UTF-8; malformed bytes are skipped (the table is checked elsewhere).
void AddUtf8(const std::string& s, std::set<uint32_t>& out) {
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + size_t(len) > s.size()) {
            ++i;
            continue;
        }
        uint32_t cp = len == 1 ? c : c & (0x7F >> len);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            unsigned char d = static_cast<unsigned char>(s[i + size_t(k)]);
            if ((d >> 6) != 2) ok = false;
            cp = cp << 6 | (d & 0x3F);
        }
        i += ok ? size_t(len) : 1;
        if (ok && cp >= 0x20) out.insert(cp);
    }
}

void AddRange(std::set<uint32_t>& out, uint32_t from, uint32_t to) {
    for (uint32_t c = from; c <= to; ++c) out.insert(c);
}

void AddStrings(const nlohmann::json& j, std::set<uint32_t>& out) {
    if (j.is_string()) AddUtf8(j.get<std::string>(), out);
    else if (j.is_structured())
        for (const auto& v : j) AddStrings(v, out);
}

void PutUtf8(std::string& s, uint32_t cp) {
    if (cp < 0x80) s += char(cp);
    else if (cp < 0x800) s += {char(0xC0 | cp >> 6), char(0x80 | (cp & 0x3F))};
    else if (cp < 0x10000) s += {char(0xE0 | cp >> 12), char(0x80 | (cp >> 6 & 0x3F)), char(0x80 | (cp & 0x3F))};
    else s += {char(0xF0 | cp >> 18), char(0x80 | (cp >> 12 & 0x3F)), char(0x80 | (cp >> 6 & 0x3F)), char(0x80 | (cp & 0x3F))};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: fontchars <out.txt> <base.txt> [LanguageData.json]\n");
        return 2;
    }
    std::set<uint32_t> chars;
    AddRange(chars, 0x20, 0x7E);      // printable ASCII
    AddRange(chars, 0xA0, 0xFF);      // Latin-1
    AddRange(chars, 0x100, 0x17F);    // Latin Extended-A
    AddRange(chars, 0x2010, 0x2027);  // general punctuation: dashes, quotes, bullet, ellipsis
    AddRange(chars, 0x2030, 0x203E);
    AddRange(chars, 0x2190, 0x2199);  // arrows
    AddRange(chars, 0x3000, 0x303F);  // CJK punctuation
    AddRange(chars, 0x3041, 0x3096);  // hiragana
    AddRange(chars, 0x30A0, 0x30FF);  // katakana
    AddRange(chars, 0xFF01, 0xFF5E);  // full-width forms
    for (uint32_t c : {0x00D7u, 0x2022u, 0x2713u, 0x2715u, 0x25B2u, 0x25B6u, 0x25BCu, 0x25C0u, 0x2605u, 0x2606u}) chars.insert(c);

    std::ifstream base(argv[2]);
    if (!base) {
        std::fprintf(stderr, "fontchars: cannot read %s\n", argv[2]);
        return 1;
    }
    std::stringstream text;
    text << base.rdbuf();
    AddUtf8(text.str(), chars);

    if (argc == 4) {
        std::ifstream table(argv[3]);
        if (!table) {
            std::fprintf(stderr, "fontchars: %s not found; fonts get the base set only\n", argv[3]);
        } else {
            nlohmann::json j = nlohmann::json::parse(table, nullptr, false);
            if (j.is_discarded()) std::fprintf(stderr, "fontchars: %s is not valid JSON; fonts get the base set only\n", argv[3]);
            else AddStrings(j, chars);
        }
    }
    std::string out;
    for (uint32_t c : chars) PutUtf8(out, c);
    std::ofstream f(argv[1], std::ios::binary);
    if (!f || !f.write(out.data(), std::streamsize(out.size()))) {
        std::fprintf(stderr, "fontchars: cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("fontchars: %zu characters\n", chars.size());
    return 0;
}
