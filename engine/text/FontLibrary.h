#pragma once
// Which font faces draw text, in fallback order.
//
// The game's language picks a language group (simplified Chinese, traditional Chinese,
// Japanese; Latin text is in all three). For a group the stack is: the label's own font (if
// it names one), the group's subset font "Fonts/RoomlockSC" / "Fonts/RoomlockTC" /
// "Fonts/RoomlockJP" (made by the build, may be absent), then the group's face of the system
// Noto Sans CJK collection. A character that no face has is drawn as a box.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Font;
class FontFace;

enum class LanguageGroup { SimplifiedChinese, TraditionalChinese, Japanese };

struct FontStack {
    std::vector<const FontFace*> faces;
    bool fauxBold = false;  // bold asked for but no bold face: the drawing thickens strokes
    std::vector<std::shared_ptr<Font>> owners;  // keep the faces alive while the stack lives
    // The first face that has the character; glyph 0 and null when none has it.
    const FontFace* Find(char32_t cp, int& glyph) const;
    const FontFace* primary() const { return faces.empty() ? nullptr : faces.front(); }
};

class FontLibrary {
public:
    static void SetLanguageGroup(LanguageGroup group);
    static LanguageGroup languageGroup();
    // Bumped when the group changes, so cached layouts are redone.
    static uint64_t version();

    static const FontStack& Stack(const std::string& fontPath, bool bold);

    // The system collections (defaults under /usr/share/fonts/opentype/noto/).
    static void SetSystemCollections(std::string regular, std::string bold);
    static const char* SubsetPath(LanguageGroup group);
    static int SystemFaceIndex(LanguageGroup group);
};

}  // namespace eng
