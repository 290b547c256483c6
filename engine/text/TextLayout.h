#pragma once
// TextLayout: turns a string and its settings into positioned glyph quads.
//
// Lines break at "\n", and (when wrapping) at spaces or between CJK characters, never before
// closing punctuation or after opening punctuation; a word wider than the line is cut.
// Sizes are in the label's local units; pixelsPerUnit says how many screen pixels one unit
// is, so glyphs are rasterised at the size they appear and stay crisp.
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/text/RichText.h"

namespace eng {

class Texture;

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

struct TextSettings {
    std::string font;  // resource path of the label's own font; empty for the default faces
    float fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    bool richText = true;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 1;
    bool bestFit = false;  // largest size in [minSize, maxSize] that fits the box
    int minSize = 10;
    int maxSize = 40;
    Vec2 extents{0};          // the box, local units
    float pixelsPerUnit = 1;  // screen pixels per local unit
};

struct TextQuad {
    Vec2 lo, hi;       // local units, from the box's bottom-left corner
    Vec2 uvLo, uvHi;   // texture points at lo and hi (v = 0 on the top row)
    std::shared_ptr<Texture> texture;  // null: plain white (the box of a missing glyph)
    Color color;
    bool hasColor = false;  // false: the label's colour
};

struct TextLayoutResult {
    std::vector<TextQuad> quads;
    float fontSize = 0;  // the size used (best fit may shrink it)
    Vec2 size{0};        // widest line and total height, local units
    int lineCount = 0;
    int shownLines = 0;  // after truncation
    bool fits = true;    // everything inside the box
    bool malformedMarkup = false;
    std::vector<std::u32string> lines;  // the characters of each line (tests, tools)
    Vec2 caretPos{0};        // after the last shown character: bottom of its line, local units
    float caretHeight = 0;
};

class TextLayout {
public:
    // With makeQuads false only the measures are computed (nothing is rasterised).
    static void Generate(const std::string& text, const TextSettings& settings, TextLayoutResult& out, bool makeQuads = true);
    // Width of the text on one line per "\n" paragraph, and its height when wrapped at width.
    static float PreferredWidth(const std::string& text, const TextSettings& settings);
    static float PreferredHeight(const std::string& text, const TextSettings& settings);
};

}  // namespace eng
