#pragma once
// GlyphAtlas: glyph bitmaps rasterised on demand, at the exact pixel size they are drawn at,
// into 1024x1024 atlas pages of one byte a pixel (drawn as white with the coverage as alpha).
// A new glyph marks only its own rectangle, so the renderer sends just those rows. When the page budget is used up every page is emptied and
// generation() changes, so labels lay themselves out again (and re-rasterise what they show).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Math.h"

namespace eng {

class FontFace;
class Texture;

struct GlyphBitmap {
    std::shared_ptr<Texture> page;  // null for blank glyphs (spaces)
    Vec2 uvMin{0}, uvMax{0};         // top-left and bottom-right texture points
    int width = 0, height = 0;       // pixels
    int xoff = 0, yoff = 0;          // top-left relative to the pen on the baseline, y down
};

class GlyphAtlas {
public:
    static constexpr int kPageSize = 1024;
    static constexpr int MAX_PAGES = 16;  // as many glyphs as four pages of 2048

    static const GlyphBitmap& Get(const FontFace* face, int glyph, int pixelSize);
    static uint64_t generation();
    static int pageCount();
    static size_t glyphCount();
    static const std::vector<std::shared_ptr<Texture>>& Pages();
    static void Clear();
};

}  // namespace eng
