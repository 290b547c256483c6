/*
 * Turns the text of a Java properties file into catalogue entries that can be looked up by model
 * path. ParseProperties joins continued lines, splits each logical line into key and value, and
 * only then decodes the escapes of both. Read runs it and collects the numbered keys into entries,
 * counting up from 1. FindByModel searches those entries, so it finds nothing before Read has run.
 */
#include "tools/modelimport/FurnitureCatalog.h"

#include <cstdlib>
#include <sstream>

namespace tools {
namespace {

// Writes one, two or three bytes, which covers everything the callers pass: a single Latin-1 byte
// or four hex digits, at most 0xFFFF. For example 0xE9 becomes C3 A9 and 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
        out.push_back(char(cp));
    } else if (cp < 0x800) {
        out.push_back(char(0xC0 | (cp >> 6)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(char(0xE0 | (cp >> 12)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    }
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Decodes escapes of a logical line; Latin-1 bytes become UTF-8.
std::string Unescape(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == '\\' && i + 1 < s.size()) {
            char e = s[++i];
            // i stands on the 'u', so the four digits are at i + 1 to i + 4 and the last of them
            // must still lie inside the string.
            if (e == 'u' && i + 4 < s.size() + 0) {
                unsigned cp = 0;
                bool ok = true;
                for (int k = 1; k <= 4; ++k) {
                    int h = i + size_t(k) < s.size() ? HexDigit(s[i + size_t(k)]) : -1;
                    if (h < 0) ok = false;
                    cp = cp * 16 + unsigned(h < 0 ? 0 : h);
                }
                if (ok) {
                    AppendUtf8(out, cp);
                    i += 4;
                } else {
                    // With a bad digit only the 'u' is written and i stays put, so the characters
                    // after it are read again as ordinary text.
                    out.push_back('u');
                }
            } else if (e == 't') out.push_back('\t');
            else if (e == 'n') out.push_back('\n');
            else if (e == 'r') out.push_back('\r');
            else out.push_back(e);
        } else {
            // A lone backslash at the very end of the string also comes here and is kept as it is.
            AppendUtf8(out, c);
        }
    }
    return out;
}

// Backslashes pair up as escaped backslashes, so only an odd run at the end leaves one over that
// continues the line: one or three continue it, two do not.
bool EndsWithOddBackslashes(const std::string& s) {
    size_t n = 0;
    for (size_t i = s.size(); i-- > 0 && s[i] == '\\';) n++;
    return n % 2 == 1;
}

}  // namespace

std::map<std::string, std::string> FurnitureCatalog::ParseProperties(const std::string& text) {
    std::map<std::string, std::string> out;
    std::istringstream in(text);
    std::string raw, logical;
    bool continuing = false;
    while (std::getline(in, raw)) {
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        size_t first = raw.find_first_not_of(" \t\f");
        std::string piece = first == std::string::npos ? std::string() : raw.substr(first);
        if (!continuing) {
            // Tested only at the start of a logical line: a continuation that begins with '#' or
            // '!' is part of the value.
            if (piece.empty() || piece[0] == '#' || piece[0] == '!') continue;
            logical.clear();
        }
        if (EndsWithOddBackslashes(piece)) {
            // The continuing backslash is removed before joining, or it would escape the first
            // character of the next piece.
            piece.pop_back();
            logical += piece;
            continuing = true;
            continue;
        }
        logical += piece;
        continuing = false;
        // The key ends at the first unescaped '=', ':' or blank.
        size_t i = 0;
        std::string key;
        for (; i < logical.size(); ++i) {
            char c = logical[i];
            // An escaped character is copied with its backslash and cannot end the key. "a\:b = c"
            // therefore gives the key "a:b" and the value "c".
            if (c == '\\' && i + 1 < logical.size()) {
                key += logical[i];
                key += logical[++i];
                continue;
            }
            if (c == '=' || c == ':' || c == ' ' || c == '\t') break;
            key += c;
        }
        while (i < logical.size() && (logical[i] == ' ' || logical[i] == '\t')) ++i;
        // At most one separator is skipped, so "k==v" has the value "=v".
        if (i < logical.size() && (logical[i] == '=' || logical[i] == ':')) ++i;
        while (i < logical.size() && (logical[i] == ' ' || logical[i] == '\t')) ++i;
        // A key that occurs twice keeps its last value.
        out[Unescape(key)] = Unescape(logical.substr(i));
    }
    return out;
}

size_t FurnitureCatalog::Read(const std::string& text) {
    entries_.clear();
    auto props = ParseProperties(text);
    if (auto it = props.find("license"); it != props.end()) license_ = it->second;
    auto get = [&](const std::string& key, int n) -> const std::string* {
        auto it = props.find(key + "#" + std::to_string(n));
        return it == props.end() ? nullptr : &it->second;
    };
    // The first number without an id ends the list: with id#1, id#2 and id#4 two entries are read.
    for (int n = 1;; ++n) {
        const std::string* id = get("id", n);
        if (!id) break;
        CatalogEntry e;
        e.index = n;
        e.id = *id;
        if (auto v = get("name", n)) e.name = *v;
        if (auto v = get("category", n)) e.category = *v;
        if (auto v = get("model", n)) e.model = *v;
        if (auto v = get("creator", n)) e.creator = *v;
        if (auto v = get("license", n)) e.license = *v;
        if (auto v = get("width", n)) e.width = std::strtof(v->c_str(), nullptr);
        if (auto v = get("depth", n)) e.depth = std::strtof(v->c_str(), nullptr);
        if (auto v = get("height", n)) e.height = std::strtof(v->c_str(), nullptr);
        if (auto v = get("doorOrWindow", n)) e.doorOrWindow = *v == "true";
        if (auto v = get("backFaceShown", n)) e.backFaceShown = *v == "true";
        if (auto v = get("modelRotation", n)) {
            std::istringstream ss(*v);
            std::vector<float> m;
            float f;
            while (ss >> f) m.push_back(f);
            // A rotation with any other count of numbers is left unset, so whoever holds the
            // optional can rely on nine.
            if (m.size() == 9) e.modelRotation = m;
        }
        // Entries are stored without the leading slash; FindByModel strips it from its argument
        // too, so both forms compare equal.
        if (!e.model.empty() && e.model[0] == '/') e.model.erase(0, 1);
        entries_.push_back(std::move(e));
    }
    return entries_.size();
}

// The pointer leads into entries_ and is valid only until the next Read, which clears the list. If
// several entries share a model, the first one wins.
const CatalogEntry* FurnitureCatalog::FindByModel(const std::string& path) const {
    std::string p = !path.empty() && path[0] == '/' ? path.substr(1) : path;
    for (auto& e : entries_)
        if (e.model == p) return &e;
    return nullptr;
}

}  // namespace tools
