#pragma once
// StoryText: what the story panels put in front of every typed text.
#include <string>

namespace game {

struct StoryText {
    // Two no-break spaces (U+00A0) open every typed paragraph.
    static constexpr const char* INDENT = "\xC2\xA0\xC2\xA0";
    static std::string Indent(const std::string& text) { return INDENT + text; }
};

}  // namespace game
