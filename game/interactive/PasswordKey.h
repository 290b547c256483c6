#pragma once
// PasswordKey: one keypad key; clicks and types its value into the lock on its grandparent.
#include <string>

#include "game/level/InteractiveBase.h"

namespace game {

class PasswordLock;

class PasswordKey : public InteractiveBase {
public:
    std::string keyValue;  // a digit, or "Enter"
    eng::Ref<PasswordLock> passWordLock;

    bool InteractiveLogic() override;  // true

protected:
    void Awake() override;
};

}  // namespace game
