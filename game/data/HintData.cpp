/*
 * Answers and stores a hint's unlock state through PlayerPrefsTool; the record itself keeps no
 * flag.
 */
#include "game/data/HintData.h"

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "game/data/HintDataConst.h"
#include "game/data/IdListText.h"
#include "game/data/PlayerPrefsTool.h"

namespace game {

bool HintData::IsUnlocked() const {
    if (PlayerPrefsTool::GetBool(HintDataConst::IS_HINT_UNLOCKED + std::to_string(id), false)) return true;
    if (unlockedBy.empty()) return false;
    std::vector<int> earlier;
    std::string why;
    if (!IdListText::Parse(unlockedBy, earlier, &why)) {
        eng::Log::Error("HintData: hint %d: unlockedBy \"%s\": %s", id, unlockedBy.c_str(), why.c_str());
        return false;
    }
    // Reads only the stored flags, so unlocks do not chain: if 3 lists 2 and 2 lists 1, a flag on
    // 1 leaves 3 locked.
    for (int old : earlier)
        if (old != id && PlayerPrefsTool::GetBool(HintDataConst::IS_HINT_UNLOCKED + std::to_string(old), false))
            return true;
    return false;
}

// Passing false does not lock a hint that an earlier id still unlocks.
void HintData::SetUnlocked(bool isUnlocked) const {
    PlayerPrefsTool::SetBool(HintDataConst::IS_HINT_UNLOCKED + std::to_string(id), isUnlocked);
}

}  // namespace game
