#pragma once
// SettingPanel: music and sound switches, the language cycle and the credits. Opened from the
// main menu; a tap on the backdrop "bg" closes it.
#include "game/ui/UIBase.h"

namespace eng {
class Text;
}

namespace game {

class SettingPanel : public UIBase {
public:
    // Parts under "Container".
    eng::Text* bgmText = nullptr;          // "BGM"
    eng::GameObject* bgmOn = nullptr;      // "BGM/on"
    eng::GameObject* bgmOff = nullptr;     // "BGM/off"
    eng::Text* soundText = nullptr;        // "SOUND"
    eng::GameObject* soundOn = nullptr;    // "SOUND/on"
    eng::GameObject* soundOff = nullptr;   // "SOUND/off"
    eng::Text* feedBackText = nullptr;     // "back"
    eng::Text* curLanguage = nullptr;      // "curLanguage"
    eng::GameObject* leftBtn = nullptr;    // "leftBtn"
    eng::GameObject* rightBtn = nullptr;   // "rightBtn"
    eng::Text* titleText = nullptr;        // "title"
    int curLanguageNum = 6;                // from LanguageManager at creation

    // Credits: "Container/creditsBtn" opens the overlay "Credits" (a scroll view listing the
    // credits by licence, see CreditsList); its "closeBtn" hides it again.
    static constexpr const char* CREDITS_INTRO = "credits_intro";
    eng::GameObject* creditsBtn = nullptr;
    eng::GameObject* creditsRoot = nullptr;
    eng::Text* creditsIntro = nullptr;  // the list's first row, in the player's language

    void RefreshVoiceUi();
    void RefreshText();
    void OnClickLeft(eng::GameObject* obj);
    void OnClickRight(eng::GameObject* obj);
    void OnClickBgmOn(eng::GameObject* obj);    // music off
    void OnClickBgmOff(eng::GameObject* obj);   // music on
    void OnClickSoundOn(eng::GameObject* obj);  // sound effects off
    void OnClickSoundOff(eng::GameObject* obj); // sound effects on
    void OnClickCredits(eng::GameObject* obj);
    void OnClickCloseCredits(eng::GameObject* obj);

    // The language after cur going left / right over 1..count (wrapping).
    static int LeftLanguage(int cur, int count);
    static int RightLanguage(int cur, int count);

protected:
    void Awake() override;
    void Start() override;

private:
    void ApplyLanguage(int value);
    void FillCredits();
};

}  // namespace game
