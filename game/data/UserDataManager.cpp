/*
 * Changes the eye balance by reading it from the store, computing the new value and writing it
 * through SetCurEyeNum, which also tells listeners.
 */
#include "game/data/UserDataManager.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "game/core/EventDispatcher.h"
#include "game/data/PlayerPrefsTool.h"

namespace game {

int UserDataManager::CurEyeNum() const { return PlayerPrefsTool::GetInt(USER_EYE_NUM, 0); }

void UserDataManager::SetCurEyeNum(int value) {
    PlayerPrefsTool::SetInt(USER_EYE_NUM, value);
    // Raised after the write, so a listener that reads CurEyeNum gets the new balance.
    EventDispatcher::Instance()->InvokeEvent(EventNameList::RefreshEyeNum, {});
}

void UserDataManager::AddEyeNum(int eyeNum) {
    // Saturates instead of wrapping round to a negative balance.
    int64_t sum = static_cast<int64_t>(CurEyeNum()) + eyeNum;
    // The sum is formed in 64 bits first: INT_MAX plus 5 is clamped back to INT_MAX.
    SetCurEyeNum(static_cast<int>(std::clamp<int64_t>(sum, INT_MIN, INT_MAX)));
}

bool UserDataManager::ConsumeEyeNum(int eyeNum) {
    int cur = CurEyeNum();
    // An exact amount is enough: 5 from a balance of 5 leaves 0, while 5 from 4 returns before any
    // write or event.
    if (cur < eyeNum) return false;
    int64_t rest = static_cast<int64_t>(cur) - eyeNum;
    SetCurEyeNum(static_cast<int>(std::clamp<int64_t>(rest, INT_MIN, INT_MAX)));
    return true;
}

std::string UserDataManager::UserName() const { return PlayerPrefsTool::GetString(USER_NAME, "???"); }

void UserDataManager::SetUserName(const std::string& value) { PlayerPrefsTool::SetString(USER_NAME, value); }

}  // namespace game
