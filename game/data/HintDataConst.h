#pragma once
// Constants of the hint table.
namespace game {

struct HintDataConst {
    // Prefix of the stored unlock flag; the key is the prefix directly followed by the hint id.
    static constexpr const char* IS_HINT_UNLOCKED = "IS_HINT_UNLOCKED";
};

}  // namespace game
