#pragma once
// Rich-text markup: <color=#rrggbb>, <color=#rrggbbaa>, <color=red> (and the other common
// colour names, quoted or not), <size=N>, <b>, <i>, each closed by its </tag>. Tags are never
// shown. A '<' that does not begin one of these tags is ordinary text ("a < b"). Markup that
// does not nest properly (a closing tag that does not match, a tag left open) makes the whole
// text read as plain text, tags and all, so nothing is silently lost.
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace eng {

struct RichChar {
    char32_t cp = 0;
    Color color;
    bool hasColor = false;  // false: the label's own colour
    float size = 0;         // 0: the label's size
    bool bold = false;
    bool italic = false;
};

namespace richtext {

// The visible characters with their styles. Answers false (and fills `out` with the plain
// reading) when the markup is malformed.
bool Parse(std::string_view text, std::vector<RichChar>& out);
// The characters of a plain (non-rich) text.
void Plain(std::string_view text, std::vector<RichChar>& out);
// Number of visible characters (code points) of the text as it is shown.
size_t VisibleLength(std::string_view text);
// The text cut after `visible` shown characters, with every tag opened before the cut
// closed again, so a reveal never shows a tag or half of one.
std::string VisiblePrefix(std::string_view text, size_t visible);
// The shown characters only.
std::string Strip(std::string_view text);
// Colour names and #rrggbb / #rrggbbaa values as used in <color=...>.
bool ParseColor(std::string_view value, Color& out);

}  // namespace richtext
}  // namespace eng
