#pragma once
// Font: an OpenType/TrueType file (or a collection of faces) read with stb_truetype.
// Resources::Load<Font>("Fonts/RoomlockSC") finds Fonts/RoomlockSC.otf (.ttf, .ttc) under the
// resource roots; Font::FromFile opens a file outside them (the system collection).
// Metrics are in font units; multiply by ScaleForSize(px) for pixels.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/asset/Resource.h"

namespace eng {

class FontFace {
public:
    // `size` is the file's; a face whose tables do not fit in it is refused (ok() false).
    FontFace(std::shared_ptr<const uint8_t> data, size_t size, int offset, std::string label);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    bool ok() const { return ok_; }
    const std::string& label() const { return label_; }
    uint32_t id() const { return id_; }

    int FindGlyph(char32_t cp) const;  // 0 when the face lacks it
    // Pixels per font unit for a font size (em) in pixels.
    float ScaleForSize(float pixels) const;
    int ascent() const { return ascent_; }
    int descent() const { return descent_; }  // negative
    int lineGap() const { return lineGap_; }
    int Advance(int glyph) const;
    int Kern(int glyph1, int glyph2) const;
    // Coverage bitmap of a glyph (one byte a pixel, rows from the top); xoff/yoff place its
    // top-left relative to the pen on the baseline (y down). Empty for blank glyphs.
    void Rasterize(int glyph, float scale, std::vector<uint8_t>& out, int& w, int& h, int& xoff, int& yoff) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::shared_ptr<const uint8_t> data_;
    std::string label_;
    uint32_t id_;
    bool ok_ = false;
    int numGlyphs_ = 0;
    int ascent_ = 0, descent_ = 0, lineGap_ = 0;
};

class Font : public Resource {
public:
    std::string file;
    int faceCount() const { return static_cast<int>(faces_.size()); }
    // Face i of a collection (0 for single fonts); null when out of range or unreadable.
    const FontFace* Face(int index) const;

    static std::vector<std::string> Extensions() { return {".otf", ".ttf", ".ttc"}; }
    static std::shared_ptr<Font> LoadFromFile(const std::string& file);
    static std::shared_ptr<Font> FromFile(const std::string& file) { return LoadFromFile(file); }

private:
    // The file's bytes, memory-mapped where the platform can (the system collections are tens of
    // megabytes of which a menu touches a few pages).
    std::shared_ptr<const uint8_t> data_;
    std::vector<std::unique_ptr<FontFace>> faces_;
};

}  // namespace eng
