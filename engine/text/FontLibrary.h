#pragma once
// Which font faces draw text, in fallback order.
//
// The game's language picks a language group (simplified Chinese, traditional Chinese,
// Japanese; Latin text is in all three). For a group the stack is: the label's own font (if
// it names one), the group's subset font "Fonts/RoomlockSC" / "Fonts/RoomlockTC" /
// "Fonts/RoomlockJP" (made by the build, may be absent), then the group's face of the system
// Noto Sans CJK collection. Bold text puts the bold subset ("Fonts/RoomlockSC-Bold", ...) and
// the bold system face in front. The system collections are opened only when a character is
// missing from every face before them (or when no subset exists at all): the subsets carry
// every character of our texts. A character that no face has is drawn as a box.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Font;
class FontFace;

enum class LanguageGroup { SimplifiedChinese, TraditionalChinese, Japanese };

struct FontStack {
    std::vector<const FontFace*> faces;  // the faces opened so far, in fallback order
    bool fauxBold = false;  // bold asked for but no bold face: the drawing thickens strokes
    std::vector<std::shared_ptr<Font>> owners;  // keep the faces alive while the stack lives
    // The first face that has the character; glyph 0 and null when none has it. A system face
    // is opened here the first time a character reaches it.
    const FontFace* Find(char32_t cp, int& glyph) const;
    const FontFace* primary() const { return faces.empty() ? nullptr : faces.front(); }

    // One place in the fallback order: a face, or a system face not opened yet.
    struct Slot {
        const FontFace* face = nullptr;
        bool system = false, bold = false, tried = false;
    };
    mutable std::vector<Slot> slots;
    int systemIndex = 0;
    // Opens the system face of a slot and puts it among `faces`; null when it cannot.
    const FontFace* Open(size_t slot) const;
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
    static const char* SubsetPath(LanguageGroup group, bool bold = false);
    // Whether a system collection has been opened (they are tens of megabytes).
    static bool SystemOpened(bool bold);
    static int SystemFaceIndex(LanguageGroup group);
};

}  // namespace eng
