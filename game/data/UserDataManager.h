#pragma once
// UserDataManager: the eye balance (the game's currency) and the player's name. Keeps nothing
// in memory: every read goes to the preference store.
#include <string>

#include "game/core/Singleton.h"

namespace game {

class UserDataManager : public Singleton<UserDataManager> {
public:
    static constexpr const char* USER_EYE_NUM = "USER_EYE_NUM";
    static constexpr const char* USER_NAME = "USER_NAME";

    int CurEyeNum() const;
    // Stores the balance and raises RefreshEyeNum, on every write (also an unchanged value).
    void SetCurEyeNum(int value);
    void AddEyeNum(int eyeNum);
    // False (and nothing changes) when the balance is short.
    bool ConsumeEyeNum(int eyeNum);

    std::string UserName() const;  // "???" until the player names themself
    void SetUserName(const std::string& value);
};

}  // namespace game
