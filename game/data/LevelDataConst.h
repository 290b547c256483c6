#pragma once
// Constants of the level table: the unlock kinds and the prefixes of the per-level keys.
namespace game {

struct LevelDataConst {
    static constexpr int LEVLE_OPEN_TYPE = 1;
    static constexpr int Level_COIN_TYPE = 2;
    // Stored-key prefixes; the key is the prefix directly followed by the level id.
    static constexpr const char* IS_LEVEL_PASS = "IS_LEVEL_PASS";
    static constexpr const char* LEVEL_MOST_SPEED = "LEVEL_MOST_SPEED";
    static constexpr const char* LEVEL_MOST_MEMORIAL_NUM = "LEVEL_MOST_MEMORIAL_NUM";
};

}  // namespace game
