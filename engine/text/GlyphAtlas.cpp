/*
 * Rasterises glyphs on first use and packs them into shared texture pages, then answers later
 * requests from a map. Get looks up the key, rasterises into a scratch buffer, asks Allocate for a
 * cell and copies the coverage in. Cells are never freed one by one: when the last page is full,
 * Get calls Clear and starts over. References from Get and texture points kept by callers are
 * therefore good only while generation() stays the same.
 */
#include "engine/text/GlyphAtlas.h"

#include <algorithm>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/render/Texture.h"
#include "engine/text/Font.h"

namespace eng {

namespace {

constexpr int PAD = 1;  // empty pixels around each glyph so linear filtering never bleeds

// A horizontal strip of a page, filled from left to right; x is the next free column.
struct Shelf {
    int y, height, x;
};

struct Page {
    std::shared_ptr<Texture> texture;
    std::vector<Shelf> shelves;
    int nextY = 0;
};

struct Atlas {
    std::vector<Page> pages;
    std::vector<std::shared_ptr<Texture>> textures;
    std::unordered_map<uint64_t, GlyphBitmap> glyphs;
    uint64_t generation = 1;
    std::vector<uint8_t> scratch;
};

Atlas& A() {
    static Atlas a;
    return a;
}

// Glyph in the low 32 bits, size in the next 12 and face id from bit 44 up. Get caps the size at
// 1024, which fits in 12 bits, so sizes do not collide.
uint64_t Key(const FontFace* face, int glyph, int size) {
    return (static_cast<uint64_t>(face->id()) << 44) ^ (static_cast<uint64_t>(size & 0xFFF) << 32) ^
           static_cast<uint32_t>(glyph);
}

// The returned reference lasts only until another page is added, as the vector may move its pages.
// Pixels start at zero, which is what keeps the padding around glyphs empty.
Page& NewPage() {
    auto& a = A();
    Page p;
    p.texture = std::make_shared<Texture>();
    if (p.texture) {
        p.texture->width = p.texture->height = GlyphAtlas::kPageSize;
        p.texture->format = TextureFormat::Coverage8;
        p.texture->pixels.assign(static_cast<size_t>(GlyphAtlas::kPageSize) * GlyphAtlas::kPageSize, 0);
        p.texture->srgb = false;
        p.texture->mipmaps = false;
        p.texture->filter = TextureFilter::Linear;
        p.texture->wrap = TextureWrap::Clamp;
    }
    a.pages.push_back(std::move(p));
    a.textures.push_back(a.pages.back().texture);
    return a.pages.back();
}

// Finds room for w x h on a page; answers false when every page is full.
bool Allocate(int w, int h, int& pageIndex, int& x, int& y) {
    auto& a = A();
    for (size_t pi = 0; pi < a.pages.size() + 1; pi++) {
        if (pi == a.pages.size()) {
            if (static_cast<int>(a.pages.size()) >= GlyphAtlas::MAX_PAGES) return false;
            NewPage();
        }
        // Taken after NewPage, which may have moved the pages.
        Page& p = a.pages[pi];
        // A shelf is used only if it is not much taller than the glyph, to limit wasted rows.
        // Example: h = 12 accepts shelf heights 12 to 18 (12 + 4 + 2), so a shelf of 20 is passed
        // over.
        for (auto& s : p.shelves)
            if (h <= s.height && s.height <= h + h / 3 + 2 && s.x + w <= GlyphAtlas::kPageSize) {
                pageIndex = static_cast<int>(pi), x = s.x, y = s.y;
                s.x += w;
                return true;
            }
        if (p.nextY + h <= GlyphAtlas::kPageSize && w <= GlyphAtlas::kPageSize) {
            p.shelves.push_back({p.nextY, h, w});
            pageIndex = static_cast<int>(pi), x = 0, y = p.nextY;
            p.nextY += h;
            return true;
        }
    }
    return false;
}

}  // namespace

const GlyphBitmap& GlyphAtlas::Get(const FontFace* face, int glyph, int pixelSize) {
    static const GlyphBitmap blank;
    auto& a = A();
    if (!face || pixelSize <= 0) return blank;
    pixelSize = std::min(pixelSize, 1024);
    uint64_t key = Key(face, glyph, pixelSize);
    if (auto it = a.glyphs.find(key); it != a.glyphs.end()) return it->second;

    GlyphBitmap g;
    int w, h;
    face->Rasterize(glyph, face->ScaleForSize(static_cast<float>(pixelSize)), a.scratch, w, h, g.xoff, g.yoff);
    // Spaces and glyphs over 1022 pixels a side get no page. They are still stored below, so they
    // are not rasterised on each request.
    if (w > 0 && h > 0 && w + 2 * PAD <= kPageSize && h + 2 * PAD <= kPageSize) {
        int pi, x, y;
        if (!Allocate(w + 2 * PAD, h + 2 * PAD, pi, x, y)) {
            Log::Warning("text: glyph atlas full (%d pages); starting again", MAX_PAGES);
            Clear();
            // After Clear the first page is new and empty, and the size test above ensures that
            // the cell fits it.
            if (!Allocate(w + 2 * PAD, h + 2 * PAD, pi, x, y)) return blank;
        }
        Page& p = a.pages[pi];
        if (p.texture) {
            auto& px = p.texture->pixels;
            for (int row = 0; row < h; row++)
                std::copy_n(a.scratch.data() + static_cast<size_t>(row) * w, w,
                            px.data() + static_cast<size_t>(y + PAD + row) * kPageSize + x + PAD);
            p.texture->MarkDirty(x + PAD, y + PAD, w, h);
        }
        g.page = p.texture;
        g.width = w;
        g.height = h;
        // Texture points leave out the padding: a glyph 10 wide in the cell at x = 0 runs from
        // 1/1024 to 11/1024.
        g.uvMin = Vec2(static_cast<float>(x + PAD) / kPageSize, static_cast<float>(y + PAD) / kPageSize);
        g.uvMax = Vec2(static_cast<float>(x + PAD + w) / kPageSize, static_cast<float>(y + PAD + h) / kPageSize);
    }
    return a.glyphs.emplace(key, std::move(g)).first->second;
}

uint64_t GlyphAtlas::generation() { return A().generation; }
int GlyphAtlas::pageCount() { return static_cast<int>(A().pages.size()); }
size_t GlyphAtlas::glyphCount() { return A().glyphs.size(); }
const std::vector<std::shared_ptr<Texture>>& GlyphAtlas::Pages() { return A().textures; }

// Textures are shared, so a page that someone still holds lives on after this; it just gets no new
// glyphs.
void GlyphAtlas::Clear() {
    auto& a = A();
    a.pages.clear();
    a.textures.clear();
    a.glyphs.clear();
    a.generation++;
}

}  // namespace eng
