/*
 * Keeps a hint's unlock flag outside the record, which is why the setter can be const; hint 7 uses
 * the key "IS_HINT_UNLOCKED7".
 */
#include "game/data/HintData.h"

#include <string>

#include "game/data/HintDataConst.h"
#include "game/data/PlayerPrefsTool.h"

namespace game {

bool HintData::IsUnlocked() const {
    return PlayerPrefsTool::GetBool(HintDataConst::IS_HINT_UNLOCKED + std::to_string(id), false);
}

void HintData::SetUnlocked(bool isUnlocked) const {
    // The key must be built exactly as in IsUnlocked, or the flag would be written where it is not
    // read.
    PlayerPrefsTool::SetBool(HintDataConst::IS_HINT_UNLOCKED + std::to_string(id), isUnlocked);
}

}  // namespace game
