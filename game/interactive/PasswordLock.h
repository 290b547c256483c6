#pragma once
// PasswordLock: a keypad with a display. Keys type into the display; "Enter" compares it with
// the code. The lock lets taps through to its keys.
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "game/level/InteractiveBase.h"

namespace eng {
class GameObject;
class Text;
}

namespace game {

class LevelBaseControl;

class PasswordLock : public InteractiveBase {
public:
    std::string passWord;               // the right code, as shown on the display
    std::string displayName = "display";  // the child whose text label is the display
    int passWordLength = 0;             // taken from passWord on creation
    eng::Ref<eng::Text> passWordText;   // the display label, found on creation
    bool isOpenLock = false;            // once open, keys change nothing
    eng::Ref<LevelBaseControl> curLevelControl;

    bool InteractiveLogic() override;  // false: the keys take the tap
    // One key press: a digit is appended while the display is short of the code; "Enter" checks.
    void InputPassKey(const std::string& passValue);
    void CheckPassWord();
    void ResetPassWord();

    // The display text (empty when the display is missing).
    std::string DisplayText() const;

protected:
    void Awake() override;
    void Start() override;

private:
    void SetDisplayText(const std::string& text);
    // The display drawn as lit seven-segment digits in front of the display child.
    void RefreshSegments(const std::string& text);
    std::string missingDisplayText_;  // keeps typing working without a display label
    std::vector<eng::Ref<eng::GameObject>> segments_;  // 7 per digit cell, a..g
};

}  // namespace game
