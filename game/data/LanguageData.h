#pragma once
// LanguageData: one key of the language table with its text in the six languages. The two
// characters "<n" inside a text stand for a line break.
#include <string>
#include <tuple>

#include "game/data/JsonField.h"
#include "game/data/LanguageType.h"

namespace game {

struct LanguageData {
    std::string key;  // compared exactly, letter case included
    std::string Chinese;
    std::string English;
    std::string TraiditionCn;
    std::string Japan;
    std::string French;
    std::string Portuguese;

    static auto JsonFields() {
        return std::make_tuple(GAME_JSON_FIELD(LanguageData, key), GAME_JSON_FIELD(LanguageData, Chinese),
                               GAME_JSON_FIELD(LanguageData, English), GAME_JSON_FIELD(LanguageData, TraiditionCn),
                               GAME_JSON_FIELD(LanguageData, Japan), GAME_JSON_FIELD(LanguageData, French),
                               GAME_JSON_FIELD(LanguageData, Portuguese));
    }

    // The column of a language; null for a value outside 1 to 6.
    const std::string* TextOf(LanguageType type) const;
};

}  // namespace game
