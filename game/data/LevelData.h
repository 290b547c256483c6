#pragma once
// LevelData: one record of the level table, with the rules of a level's pass state, its
// unlocking and its two records (fastest time, most memorial items). State is never cached:
// every question goes to the preference store under the record's id.
#include <string>
#include <tuple>

#include "game/data/JsonField.h"

namespace game {

struct LevelData {
    int id = 0;            // identifies the level in stored keys, language keys, dialogs and hints
    int levelNum = 0;      // number in the play order; levels are chained by it
    int difficult = 0;     // difficulty grade (read by no rule)
    std::string levelScene;  // scene that holds the level
    int unlockType = 0;    // LevelDataConst::LEVLE_OPEN_TYPE or Level_COIN_TYPE (read by no rule)
    int unlockPrice = 0;   // (read by no rule)

    static auto JsonFields() {
        return std::make_tuple(GAME_JSON_FIELD(LevelData, id), GAME_JSON_FIELD(LevelData, levelNum),
                               GAME_JSON_FIELD(LevelData, difficult), GAME_JSON_FIELD(LevelData, levelScene),
                               GAME_JSON_FIELD(LevelData, unlockType), GAME_JSON_FIELD(LevelData, unlockPrice));
    }

    bool IsHavePass() const;
    void SetIsHavePass(bool value) const;
    // Playable when the level before it is passed, or when it has none.
    bool IsCanPlay() const;
    // Only the first locked level beyond the last passed one, never two levels ahead.
    bool IsCanVideoUnlock() const;
    // Marks the level before this one as passed (the effect of a video unlock).
    void SetLastLevelPass() const;
    int GetCurMostMemorial() const;
    // Stores memorialNum if it beats the record.
    void SetCurMostMemorial(int memorialNum) const;
    // The fastest time as MM:SS:FF, or "--:--:--" without a record.
    std::string GetMostSpeed() const;
    // Stores time (seconds) if it beats or equals the record, or there is none.
    void UpdateMostSpeed(float time) const;
};

}  // namespace game
