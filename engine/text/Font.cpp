#include "engine/text/Font.h"

#include <atomic>
#include <cstdio>
#include <vector>

#if defined(__unix__) && !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#define ROOMLOCK_FONT_MMAP 1
#endif

#include "engine/base/Log.h"
#include "engine/text/FontCheck.h"

// stb_truetype's implementation lives here (the Debian libstb does not export it). Its asserts
// fire on damaged data, which FontCheck refuses before the library reads it.
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#define STBTT_assert(x) ((void)0)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace eng {

struct FontFace::Impl {
    stbtt_fontinfo info{};
};

namespace {
// Atomic because fonts can be loaded on scene worker threads, and two faces must not get the same
// id.
std::atomic<uint32_t> gNextFaceId{1};
}

namespace {
// The whole file, mapped read-only (pages come in as glyphs are looked up) or read in one go.
std::shared_ptr<const uint8_t> ReadFontFile(const std::string& file, size_t& size) {
    size = 0;
#ifdef ROOMLOCK_FONT_MMAP
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    // An empty file cannot be mapped, so it falls through to the plain read below, as does a
    // mapping that fails.
    if (::fstat(fd, &st) == 0 && st.st_size > 0) {
        size_t n = static_cast<size_t>(st.st_size);
        void* p = ::mmap(nullptr, n, PROT_READ, MAP_PRIVATE, fd, 0);
        if (p != MAP_FAILED) {
            ::close(fd);
            size = n;
            // The mapping stays valid after the descriptor is closed. The deleter carries the
            // length because munmap needs it.
            return std::shared_ptr<const uint8_t>(static_cast<const uint8_t*>(p), [n](const uint8_t* q) {
                ::munmap(const_cast<uint8_t*>(q), n);
            });
        }
    }
    ::close(fd);
#endif
    FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return nullptr;
    auto bytes = std::make_shared<std::vector<uint8_t>>();
    uint8_t chunk[1 << 16];
    for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, f)) > 0;) bytes->insert(bytes->end(), chunk, chunk + got);
    std::fclose(f);
    size = bytes->size();
    // An empty file still gets a valid pointer; the caller checks the size.
    if (bytes->empty()) bytes->push_back(0);
    // Points at the bytes but shares ownership of the vector, which therefore lives as long as the
    // pointer does.
    return std::shared_ptr<const uint8_t>(bytes, bytes->data());
}
}  // namespace

FontFace::FontFace(std::shared_ptr<const uint8_t> data, size_t size, int offset, std::string label)
    : impl_(std::make_unique<Impl>()), data_(std::move(data)), label_(std::move(label)), id_(gNextFaceId++) {
    if (!data_ || offset < 0) return;
    FontFaceCheck check = CheckFontFace(data_.get(), size, offset);
    if (!check.ok) {
        Log::Error("font: '%s' is damaged (%s); using the next font", label_.c_str(), check.why.c_str());
        return;
    }
    if (!check.why.empty()) Log::Warning("font: '%s': %s", label_.c_str(), check.why.c_str());
    ok_ = stbtt_InitFont(&impl_->info, const_cast<uint8_t*>(data_.get()), offset) != 0;
    if (!ok_) return;
    numGlyphs_ = check.numGlyphs;
    auto& info = impl_->info;
    // The library sizes the CFF table as 512 MB; bound its later reads by the real table.
    if (check.cff) {
        info.cff.size = static_cast<int>(check.cffLength);
        if (check.fdSelectOffset) info.fdselect.size = static_cast<int>(check.cffLength - check.fdSelectOffset);
    }
    if (!check.kernOk) info.kern = 0;
    if (!check.gposOk) info.gpos = 0;
    stbtt_GetFontVMetrics(&info, &ascent_, &descent_, &lineGap_);
    if (ok_ && ascent_ - descent_ <= 0) {
        ascent_ = 880;
        descent_ = -120;
    }
}

FontFace::~FontFace() = default;

int FontFace::FindGlyph(char32_t cp) const {
    if (!ok_ || cp > 0x10FFFF) return 0;
    int g = stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(cp));
    // A character map may name glyphs the face does not have.
    return g > 0 && g < numGlyphs_ ? g : 0;
}

// Scales by the em square, not by ascent minus descent: with 1000 units per em, 32 pixels give
// 0.032, and an advance of 600 units is 19.2 pixels.
float FontFace::ScaleForSize(float pixels) const {
    return ok_ ? stbtt_ScaleForMappingEmToPixels(&impl_->info, pixels) : 0;
}

int FontFace::Advance(int glyph) const {
    if (!ok_ || glyph < 0 || glyph >= numGlyphs_) return 0;
    int adv = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&impl_->info, glyph, &adv, &lsb);
    return adv;
}

int FontFace::Kern(int g1, int g2) const {
    if (!ok_ || g1 < 0 || g2 < 0 || g1 >= numGlyphs_ || g2 >= numGlyphs_) return 0;
    return stbtt_GetGlyphKernAdvance(&impl_->info, g1, g2);
}

void FontFace::Rasterize(int glyph, float scale, std::vector<uint8_t>& out, int& w, int& h, int& xoff, int& yoff) const {
    out.clear();
    w = h = xoff = yoff = 0;
    if (!ok_ || scale <= 0 || glyph < 0 || glyph >= numGlyphs_) return;
    int x0, y0, x1, y1;
    stbtt_GetGlyphBitmapBox(&impl_->info, glyph, scale, scale, &x0, &y0, &x1, &y1);
    // A glyph box from damaged outlines can be absurd; no label needs more than this.
    if (x1 <= x0 || y1 <= y0 || x1 - x0 > 4096 || y1 - y0 > 4096) return;
    w = x1 - x0;
    h = y1 - y0;
    xoff = x0;
    yoff = y0;
    out.assign(static_cast<size_t>(w) * h, 0);
    stbtt_MakeGlyphBitmap(&impl_->info, out.data(), w, h, w, scale, scale, glyph);
}

const FontFace* Font::Face(int index) const {
    if (index < 0 || index >= static_cast<int>(faces_.size())) return nullptr;
    return faces_[index]->ok() ? faces_[index].get() : nullptr;
}

std::shared_ptr<Font> Font::LoadFromFile(const std::string& file) {
    size_t size = 0;
    auto bytes = ReadFontFile(file, size);
    if (!bytes) {
        Log::Error("font: cannot read '%s'", file.c_str());
        return nullptr;
    }
    auto font = std::make_shared<Font>();
    font->file = file;
    font->data_ = bytes;
    int n = CheckedFaceCount(bytes.get(), size);
    if (n <= 0) {
        Log::Error("font: '%s' is not a font file (or its header is damaged)", file.c_str());
        return nullptr;
    }
    for (int i = 0; i < n; i++) {
        int offset = CheckedFaceOffset(bytes.get(), size, i);
        font->faces_.push_back(std::make_unique<FontFace>(bytes, size, offset, file + "#" + std::to_string(i)));
    }
    if (!font->Face(0)) {
        Log::Error("font: '%s' has no readable face", file.c_str());
        // Said even with the log off: the text falls back to another font, which a player sees.
        std::fprintf(stderr, "roomlock: the font '%s' is damaged; text uses the next font\n", file.c_str());
        return nullptr;
    }
    return font;
}

}  // namespace eng
