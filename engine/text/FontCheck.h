#pragma once
// FontCheck: whether a font file can be handed to stb_truetype.
//
// stb_truetype trusts every offset and count in the file: a truncated or damaged font makes it
// read past the end of the buffer (the table directory, the CFF indexes read at opening, the
// character map and outlines read per glyph). These checks walk the same structures with the
// file's real size before the library sees them, so a damaged font is refused with a reason
// instead of crashing the game. What they accept, stb_truetype reads inside the file.
#include <cstddef>
#include <cstdint>
#include <string>

namespace eng {

struct FontFaceCheck {
    bool ok = false;
    std::string why;       // the first fault found, when not ok
    bool kernOk = false;   // the old 'kern' table is usable (absent reads as false)
    bool gposOk = false;   // the 'GPOS' pair kerning is usable (absent reads as false)
    bool cff = false;      // outlines are CFF (else TrueType 'glyf')
    uint32_t cffOffset = 0, cffLength = 0;  // the 'CFF ' table, for bounding the library's reads
    uint32_t fdSelectOffset = 0;            // inside the CFF table; 0 when the font is not CID-keyed
    int numGlyphs = 0;
};

// Number of faces in a font file or collection; 0 when its header cannot be read.
int CheckedFaceCount(const uint8_t* data, size_t size);
// Offset of face `index`, or -1 when it lies outside the file.
int CheckedFaceOffset(const uint8_t* data, size_t size, int index);
// Checks the face that starts at `offset`.
FontFaceCheck CheckFontFace(const uint8_t* data, size_t size, int offset);

}  // namespace eng
