/*
 * Turns marked-up text into code points that each carry their own style. Walk is the one scanner:
 * it asks ReadTag at each '<', keeps a stack of the open tags and hands characters and tags to
 * callbacks. Parse uses it to collect styled characters and VisiblePrefix to find a byte position
 * to cut at. Both fall back to the plain reading when Walk reports bad nesting, so lengths,
 * prefixes and stripped text agree with what Parse yields.
 */
#include "engine/text/RichText.h"

#include <cctype>
#include <cstdlib>

#include "engine/base/Utf.h"

namespace eng::richtext {

namespace {

enum class TagKind { Color, Size, Bold, Italic };

struct Tag {
    TagKind kind;
    bool closing = false;
    Color color;
    float size = 0;
    size_t length = 0;  // bytes of the whole tag, '<' to '>'
};

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast matters: tolower is undefined for negative values, which UTF-8 bytes give where
    // char is signed.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Strips one pair of matching quotes; a lone or mismatched quote stays and makes the value fail
// later.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
    return v;
}

// A recognised tag starting at text[i] == '<'.
bool ReadTag(std::string_view text, size_t i, Tag& tag) {
    size_t close = text.find('>', i);
    // Limits a tag to 41 bytes, so a stray '<' far ahead of some '>' is not taken for one.
    if (close == std::string_view::npos || close - i > 40) return false;
    std::string_view body = text.substr(i + 1, close - i - 1);
    tag.length = close - i + 1;
    tag.closing = !body.empty() && body[0] == '/';
    if (tag.closing) body.remove_prefix(1);
    std::string_view name = body, value;
    if (size_t eq = body.find('='); eq != std::string_view::npos) {
        name = body.substr(0, eq);
        value = Unquote(body.substr(eq + 1));
    }
    std::string n = Lower(name);
    if (tag.closing) {
        // Closing tags take no value, not even an empty one such as "</b=>".
        if (!value.empty() || body.find('=') != std::string_view::npos) return false;
        if (n == "color") tag.kind = TagKind::Color;
        else if (n == "size") tag.kind = TagKind::Size;
        else if (n == "b") tag.kind = TagKind::Bold;
        else if (n == "i") tag.kind = TagKind::Italic;
        else return false;
        return true;
    }
    if (n == "color") {
        tag.kind = TagKind::Color;
        return ParseColor(value, tag.color);
    }
    if (n == "size") {
        tag.kind = TagKind::Size;
        if (value.empty() || value.size() > 8) return false;
        std::string v(value);
        char* end = nullptr;
        double s = std::strtod(v.c_str(), &end);
        // The whole value must be a number, so "12px" is refused. Written as a negation, the range
        // test also refuses NaN, for which both comparisons are false.
        if (end != v.c_str() + v.size() || !(s > 0 && s < 1000)) return false;
        tag.size = static_cast<float>(s);
        return true;
    }
    if (!value.empty() || body.find('=') != std::string_view::npos) return false;
    if (n == "b") tag.kind = TagKind::Bold;
    else if (n == "i") tag.kind = TagKind::Italic;
    else return false;
    return true;
}

// An open tag; color and size mean something only for the kinds that use them.
struct Style {
    TagKind kind;
    Color color;
    float size;
};

// Walks the text; calls onChar(cp, byteStart, byteEnd, styles) for visible characters and
// onTag(tag, byteStart) for tags. Answers false when the nesting is wrong.
template <class OnChar, class OnTag>
bool Walk(std::string_view text, OnChar onChar, OnTag onTag) {
    std::vector<Style> stack;
    for (size_t i = 0; i < text.size();) {
        Tag tag;
        if (text[i] == '<' && ReadTag(text, i, tag)) {
            if (tag.closing) {
                // A closing tag must match the innermost open one, so "<b><i>x</b></i>" fails at
                // "</b>".
                if (stack.empty() || stack.back().kind != tag.kind) return false;
                stack.pop_back();
            } else {
                stack.push_back({tag.kind, tag.color, tag.size});
            }
            // The callback sees the stack with this tag already applied. A callback that answers
            // false ends the walk early with true, before the check for tags left open.
            if (!onTag(tag, i, stack)) return true;
            i += tag.length;
            continue;
        }
        size_t start = i;
        char32_t cp = utf::DecodeNext(text, i);
        if (!onChar(cp, start, i, stack)) return true;
    }
    return stack.empty();
}

RichChar Styled(char32_t cp, const std::vector<Style>& stack) {
    RichChar rc;
    rc.cp = cp;
    // Goes from the outermost tag to the innermost, so for nested colours or sizes the inner one
    // wins.
    for (auto& s : stack) {
        switch (s.kind) {
            case TagKind::Color: rc.color = s.color, rc.hasColor = true; break;
            case TagKind::Size: rc.size = s.size; break;
            case TagKind::Bold: rc.bold = true; break;
            case TagKind::Italic: rc.italic = true; break;
        }
    }
    return rc;
}

}  // namespace

// Ignores case and leaves `out` untouched when it answers false.
bool ParseColor(std::string_view value, Color& out) {
    std::string v = Lower(value);
    if (!v.empty() && v[0] == '#') {
        if (v.size() != 7 && v.size() != 9) return false;
        float ch[4] = {1, 1, 1, 1};
        // Reads two digits per channel. "#ff8000" has 7 characters, so k runs from 0 to 2 and
        // gives 1, 128/255 and 0, with alpha left at 1; 9 characters let k reach 3 and set alpha.
        for (size_t k = 0; k * 2 + 1 < v.size(); k++) {
            int hi = Hex(v[1 + k * 2]), lo = Hex(v[2 + k * 2]);
            if (hi < 0 || lo < 0) return false;
            ch[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        out = Color(ch[0], ch[1], ch[2], ch[3]);
        return true;
    }
    struct Named {
        const char* name;
        unsigned rgb;
    };
    static const Named names[] = {
        {"aqua", 0x00ffff},   {"black", 0x000000},  {"blue", 0x0000ff},      {"brown", 0xa52a2a},
        {"cyan", 0x00ffff},   {"darkblue", 0x0000a0}, {"fuchsia", 0xff00ff}, {"green", 0x008000},
        {"grey", 0x808080},   {"gray", 0x808080},   {"lightblue", 0xadd8e6}, {"lime", 0x00ff00},
        {"magenta", 0xff00ff}, {"maroon", 0x800000}, {"navy", 0x000080},     {"olive", 0x808000},
        {"orange", 0xffa500}, {"purple", 0x800080}, {"red", 0xff0000},       {"silver", 0xc0c0c0},
        {"teal", 0x008080},   {"white", 0xffffff},  {"yellow", 0xffff00},
    };
    for (auto& n : names)
        if (v == n.name) {
            out = Color(((n.rgb >> 16) & 0xff) / 255.0f, ((n.rgb >> 8) & 0xff) / 255.0f, (n.rgb & 0xff) / 255.0f, 1);
            return true;
        }
    return false;
}

void Plain(std::string_view text, std::vector<RichChar>& out) {
    out.clear();
    for (size_t i = 0; i < text.size();) {
        RichChar rc;
        rc.cp = utf::DecodeNext(text, i);
        out.push_back(rc);
    }
}

bool Parse(std::string_view text, std::vector<RichChar>& out) {
    out.clear();
    bool ok = Walk(
        text,
        [&](char32_t cp, size_t, size_t, const std::vector<Style>& st) {
            out.push_back(Styled(cp, st));
            return true;
        },
        [](const Tag&, size_t, const std::vector<Style>&) { return true; });
    // Walk may have delivered some characters before it failed; Plain clears them before it
    // refills `out`.
    if (!ok) Plain(text, out);
    return ok;
}

size_t VisibleLength(std::string_view text) {
    std::vector<RichChar> chars;
    // The result can be ignored, as `chars` holds the shown characters for good and bad markup
    // alike.
    Parse(text, chars);
    return chars.size();
}

std::string VisiblePrefix(std::string_view text, size_t visible) {
    std::vector<RichChar> probe;
    if (!Parse(text, probe)) return utf::Prefix(text, visible);  // shown as plain text anyway
    // `cut` at the end of the text means that no cut is needed; a character always starts before
    // that, so the two cannot be confused.
    size_t shown = 0, cut = text.size();
    std::vector<Style> open;
    Walk(
        text,
        [&](char32_t, size_t start, size_t, const std::vector<Style>& st) {
            // Stops at the first character past the limit. For "<b>ab</b>c" and visible = 1 this
            // is 'b' at byte 4, with <b> still open, so the result is "<b>a</b>".
            if (shown == visible) {
                cut = start;
                open = st;
                return false;
            }
            shown++;
            return true;
        },
        [](const Tag&, size_t, const std::vector<Style>&) { return true; });
    if (cut == text.size()) return std::string(text);
    std::string out(text.substr(0, cut));
    // Innermost first, or the result would not nest and would itself be read as plain text.
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        switch (it->kind) {
            case TagKind::Color: out += "</color>"; break;
            case TagKind::Size: out += "</size>"; break;
            case TagKind::Bold: out += "</b>"; break;
            case TagKind::Italic: out += "</i>"; break;
        }
    }
    return out;
}

// Malformed markup comes back with its tags, because that is how it is shown.
std::string Strip(std::string_view text) {
    std::vector<RichChar> chars;
    Parse(text, chars);
    std::string out;
    for (auto& c : chars) utf::Append(out, c.cp);
    return out;
}

}  // namespace eng::richtext
