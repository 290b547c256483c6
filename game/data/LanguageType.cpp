/*
 * Converts languages to text and back through one shared name table, so a name written by one
 * function is read back by the other.
 */
#include "game/data/LanguageType.h"

#include <charconv>

namespace game {

namespace {
struct Entry {
    const char* name;
    LanguageType value;
};
constexpr Entry kNames[] = {
    {"CHINESE", LanguageType::CHINESE}, {"ENGLISH", LanguageType::ENGLISH}, {"TRADITIONCN", LanguageType::TRADITIONCN},
    {"JAPAN", LanguageType::JAPAN},     {"FRENCH", LanguageType::FRENCH},   {"PORTUGUESE", LanguageType::PORTUGUESE},
};
}  // namespace

std::string LanguageTypeName(LanguageType type) {
    for (const auto& e : kNames)
        if (e.value == type) return e.name;
    return std::to_string(static_cast<int>(type));
}

bool ParseLanguageType(const std::string& text, LanguageType& out) {
    for (const auto& e : kNames) {
        if (text == e.name) {
            out = e.value;
            return true;
        }
    }
    // Reached for text that matches no name exactly; letter case counts, so "french" gets here and
    // fails as a number too.
    int value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the whole text: "4" gives JAPAN, while "4x" stops at the x and fails.
    if (!text.empty() && ec == std::errc() && ptr == text.data() + text.size()) {
        // The range is not checked: "9" becomes value 9, which LanguageTypeName turns back into
        // "9".
        out = static_cast<LanguageType>(value);
        return true;
    }
    return false;
}

}  // namespace game
