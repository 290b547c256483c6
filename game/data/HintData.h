#pragma once
// HintData: one hint of a level. Its text is the language key "hint_desc_language" + id; its
// unlock flag lives in the preference store under "IS_HINT_UNLOCKED" + id.
#include <string>
#include <tuple>

#include "game/data/JsonField.h"

namespace game {

struct HintData {
    int id = 0;
    int levelId = 0;    // id of the level record the hint belongs to
    int hintIndex = 0;  // number of the hint within its level
    int price = 0;      // eyes
    // Ids of earlier hints ("2::3") whose stored unlock also unlocks this one: the level's
    // series was rewritten, and a player keeps what was bought under the old ids.
    std::string unlockedBy;

    static auto JsonFields() {
        return std::make_tuple(GAME_JSON_FIELD(HintData, id), GAME_JSON_FIELD(HintData, levelId),
                               GAME_JSON_FIELD(HintData, hintIndex), GAME_JSON_FIELD(HintData, price),
                               GAME_JSON_FIELD(HintData, unlockedBy));
    }

    // Its own flag, or the flag of one of the hints it replaces.
    bool IsUnlocked() const;
    void SetUnlocked(bool isUnlocked) const;
};

}  // namespace game
