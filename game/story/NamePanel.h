#pragma once
// NamePanel: asks the player for a name and stores it. No flow of the game opens it.
#include "game/ui/UIBase.h"

namespace eng {
class InputField;
class Text;
}  // namespace eng

namespace game {

class NamePanel : public UIBase {
public:
    // An empty name does nothing; otherwise stores it, closes and raises EndNamePanel.
    void OnClickOkBtn(eng::GameObject* obj);

    eng::InputField* InputName() const { return inputName; }

protected:
    void Awake() override;

private:
    eng::Text* titleText = nullptr;        // "Container/title"
    eng::InputField* inputName = nullptr;  // "Container/InputField"
    eng::GameObject* okBtn = nullptr;      // "Container/okBtn"
    eng::Text* okBtnText = nullptr;        // "Container/okBtn/Text"
};

}  // namespace game
