#include "engine/text/FontLibrary.h"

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
    bool& tried = bold ? l.triedBold : l.triedRegular;
    auto& font = bold ? l.systemBold : l.systemRegular;
    if (!tried) {
        tried = true;
        const std::string& path = bold ? l.boldPath : l.regularPath;
        std::error_code ec;
        if (std::filesystem::exists(path, ec)) font = Font::FromFile(path);
        if (!font && !bold)
            Log::Error("text: the system font collection '%s' is missing (package fonts-noto-cjk); "
                       "characters without a font show as boxes", path.c_str());
    }
    return font;
}

const FontFace* Pick(const std::shared_ptr<Font>& font, int index) {
    if (!font) return nullptr;
    if (const FontFace* f = font->Face(index)) return f;
    return font->Face(0);
}

}  // namespace

const FontFace* FontStack::Find(char32_t cp, int& glyph) const {
    for (const FontFace* f : faces)
        if (int g = f->FindGlyph(cp)) {
            glyph = g;
            return f;
        }
    glyph = 0;
    return nullptr;
}

void FontLibrary::SetLanguageGroup(LanguageGroup group) {
    auto& l = L();
    if (l.group == group) return;
    l.group = group;
    l.version++;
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

const char* FontLibrary::SubsetPath(LanguageGroup group) {
    switch (group) {
        case LanguageGroup::TraditionalChinese: return "Fonts/RoomlockTC";
        case LanguageGroup::Japanese: return "Fonts/RoomlockJP";
        default: return "Fonts/RoomlockSC";
    }
}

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
    auto addOwn = [&](const std::string& path) {
        if (path.empty()) return;
        auto font = Resources::TryLoad<Font>(path);
        if (!font) return;
        if (const FontFace* f = Pick(font, font->faceCount() > index ? index : 0)) {
            stack.faces.push_back(f);
            stack.owners.push_back(font);
        }
    };
    if (bold) {
        auto sys = System(true);
        if (const FontFace* f = Pick(sys, index)) {
            stack.faces.push_back(f);
            stack.owners.push_back(sys);
        } else {
            stack.fauxBold = true;
        }
    }
    addOwn(fontPath);
    addOwn(SubsetPath(l.group));
    auto sys = System(false);
    if (const FontFace* f = Pick(sys, index)) {
        stack.faces.push_back(f);
        stack.owners.push_back(sys);
    }
    if (!fontPath.empty() && !Resources::FindFile(fontPath, Font::Extensions()))
        Log::Warning("text: font '%s' not found; using the default faces", fontPath.c_str());
    return l.stacks.emplace(key, std::move(stack)).first->second;
}

}  // namespace eng
