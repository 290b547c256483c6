#pragma once
// LanguageType: the six languages of the language table. Stored by name ("CHINESE").
#include <string>

namespace game {

enum class LanguageType {
    CHINESE = 1,      // column Chinese (simplified)
    ENGLISH = 2,      // column English
    TRADITIONCN = 3,  // column TraiditionCn (traditional Chinese)
    JAPAN = 4,        // column Japan
    FRENCH = 5,       // column French
    PORTUGUESE = 6,   // column Portuguese
};

// The value's name; a value outside 1 to 6 gives its decimal text.
std::string LanguageTypeName(LanguageType type);
// A name, or a decimal number, back to the value; false when the text is neither.
bool ParseLanguageType(const std::string& text, LanguageType& out);

}  // namespace game
