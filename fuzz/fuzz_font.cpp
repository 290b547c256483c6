// Fonts, as the text system opens them: every face, then lookups, metrics, kerning and outlines
// of the characters our texts use and of glyph numbers the file itself names.
#include <vector>

#include "engine/text/Font.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto font = eng::Font::LoadFromFile(fuzz::AsFile(data, size, "fuzz.otf"));
    if (!font) return 0;
    static const char32_t kChars[] = {U'A', U'g', U'?', U'é', U'ß', U'中', U'文', U'の', U'語', 0x1F600, 0xFFFF};
    std::vector<uint8_t> pixels;
    for (int f = 0; f < font->faceCount() && f < 4; f++) {
        const eng::FontFace* face = font->Face(f);
        if (!face) continue;
        float scale = face->ScaleForSize(24);
        int prev = 0;
        for (char32_t c : kChars) {
            int g = face->FindGlyph(c);
            int w, h, x, y;
            face->Advance(g);
            face->Kern(prev, g);
            face->Rasterize(g, scale, pixels, w, h, x, y);
            prev = g;
        }
        for (int g : {1, 2, 3, 100, 1000}) {
            int w, h, x, y;
            face->Rasterize(g, scale, pixels, w, h, x, y);
        }
    }
    return 0;
}
