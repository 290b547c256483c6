/*
 * Builds and caches the list of faces to try for a character, keyed by font path and boldness.
 * Stack fills the slots in order and mostly leaves system slots closed. Find walks them and calls
 * Open when a character gets as far as a closed one, so a lookup can change a stack that callers
 * hold as const. The state sits in one static Library. Changing the group or the collection paths
 * clears the cache, so a reference from Stack must be fetched again after either.
 */
#include "engine/text/FontLibrary.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "engine/asset/Resources.h"
#include "engine/base/Log.h"
#include "engine/text/Font.h"

namespace eng {

namespace {

struct Library {
    LanguageGroup group = LanguageGroup::SimplifiedChinese;
    uint64_t version = 1;
    std::string regularPath = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
    std::string boldPath = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";
    std::shared_ptr<Font> systemRegular, systemBold;
    bool triedRegular = false, triedBold = false;
    std::map<std::pair<std::string, bool>, FontStack> stacks;
};

Library& L() {
    static Library l;
    return l;
}

std::shared_ptr<Font> System(bool bold) {
    auto& l = L();
    // Each weight gets one attempt: the flag is set before the file is touched, so a missing file
    // is not looked for again until SetSystemCollections resets it.
    bool& tried = bold ? l.triedBold : l.triedRegular;
    auto& font = bold ? l.systemBold : l.systemRegular;
    if (!tried) {
        tried = true;
        const std::string& path = bold ? l.boldPath : l.regularPath;
        std::error_code ec;
        if (std::filesystem::exists(path, ec)) font = Font::FromFile(path);
        // A missing bold collection is not logged: without a bold subset, Stack then falls back to
        // thickened strokes.
        if (!font && !bold)
            Log::Error("text: the system font collection '%s' is missing (package fonts-noto-cjk); "
                       "characters without a font show as boxes", path.c_str());
    }
    return font;
}

// Null only when there is no font, or when neither the wanted index nor face 0 exists.
const FontFace* Pick(const std::shared_ptr<Font>& font, int index) {
    if (!font) return nullptr;
    if (const FontFace* f = font->Face(index)) return f;
    return font->Face(0);
}

}  // namespace

const FontFace* FontStack::Open(size_t i) const {
    Slot& slot = slots[i];
    // Set even when opening fails, so Find skips this slot from then on instead of retrying for
    // each character.
    slot.tried = true;
    auto font = System(slot.bold);
    slot.face = Pick(font, systemIndex);
    if (!slot.face) return nullptr;
    // Keep `faces` in fallback order: after every open face of an earlier slot.
    size_t at = 0;
    // Example: slot 0 is an open bold subset, slot 1 the bold system face and slot 2 an open
    // regular subset. Opening slot 1 counts one earlier face, so the new face goes in at 1,
    // between the two.
    for (size_t k = 0; k < i; k++) at += slots[k].face ? 1 : 0;
    auto& self = const_cast<FontStack&>(*this);
    self.faces.insert(self.faces.begin() + static_cast<std::ptrdiff_t>(std::min(at, faces.size())), slot.face);
    self.owners.push_back(font);
    return slot.face;
}

const FontFace* FontStack::Find(char32_t cp, int& glyph) const {
    for (size_t i = 0; i < slots.size(); i++) {
        const FontFace* f = slots[i].face;
        if (!f && slots[i].system && !slots[i].tried) f = Open(i);
        if (!f) continue;
        // Glyph 0 means that the face lacks the character, so the search moves to the next slot.
        if (int g = f->FindGlyph(cp)) {
            glyph = g;
            return f;
        }
    }
    glyph = 0;
    return nullptr;
}

void FontLibrary::SetLanguageGroup(LanguageGroup group) {
    auto& l = L();
    if (l.group == group) return;
    l.group = group;
    l.version++;
    // The opened system fonts are kept, since another group only needs a different face index of
    // the same collection.
    l.stacks.clear();
}

LanguageGroup FontLibrary::languageGroup() { return L().group; }
uint64_t FontLibrary::version() { return L().version; }

void FontLibrary::SetSystemCollections(std::string regular, std::string bold) {
    auto& l = L();
    l.regularPath = std::move(regular);
    l.boldPath = std::move(bold);
    l.systemRegular.reset();
    l.systemBold.reset();
    l.triedRegular = l.triedBold = false;
    l.stacks.clear();
    l.version++;
}

const char* FontLibrary::SubsetPath(LanguageGroup group, bool bold) {
    switch (group) {
        case LanguageGroup::TraditionalChinese: return bold ? "Fonts/RoomlockTC-Bold" : "Fonts/RoomlockTC";
        case LanguageGroup::Japanese: return bold ? "Fonts/RoomlockJP-Bold" : "Fonts/RoomlockJP";
        default: return bold ? "Fonts/RoomlockSC-Bold" : "Fonts/RoomlockSC";
    }
}

bool FontLibrary::SystemOpened(bool bold) { return bold ? L().systemBold != nullptr : L().systemRegular != nullptr; }

int FontLibrary::SystemFaceIndex(LanguageGroup group) {
    switch (group) {
        case LanguageGroup::TraditionalChinese: return 3;
        case LanguageGroup::Japanese: return 0;
        default: return 2;
    }
}

const FontStack& FontLibrary::Stack(const std::string& fontPath, bool bold) {
    auto& l = L();
    auto key = std::make_pair(fontPath, bold);
    if (auto it = l.stacks.find(key); it != l.stacks.end()) return it->second;
    FontStack stack;
    int index = SystemFaceIndex(l.group);
    stack.systemIndex = index;
    auto addOwn = [&](const std::string& path) {
        if (path.empty()) return false;
        auto font = Resources::TryLoad<Font>(path);
        if (!font) return false;
        // With index 2, a font file holding one face uses its face 0, while a collection of three
        // or more gives the face at 2.
        if (const FontFace* f = Pick(font, font->faceCount() > index ? index : 0)) {
            stack.faces.push_back(f);
            stack.owners.push_back(font);
            stack.slots.push_back({f, false, false, true});
            return true;
        }
        return false;
    };
    auto addSystem = [&](bool boldFace) { stack.slots.push_back({nullptr, true, boldFace, false}); };
    if (bold) {
        bool own = addOwn(SubsetPath(l.group, true));
        addSystem(true);
        // Without a bold subset the bold collection decides now whether strokes are thickened.
        if (!own && !stack.Open(stack.slots.size() - 1)) stack.fauxBold = true;
    }
    addOwn(fontPath);
    bool subset = addOwn(SubsetPath(l.group));
    addSystem(false);
    // No subset: the system face gives the metrics and nearly every character.
    if (!subset && stack.faces.empty()) stack.Open(stack.slots.size() - 1);
    if (!fontPath.empty() && !Resources::FindFile(fontPath, Font::Extensions()))
        Log::Warning("text: font '%s' not found; using the default faces", fontPath.c_str());
    // A map insertion moves no other entry, so references handed out earlier stay valid. Being
    // cached also means that the warning above comes once per key until the cache is cleared.
    return l.stacks.emplace(key, std::move(stack)).first->second;
}

}  // namespace eng
