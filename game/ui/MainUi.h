#pragma once
// MainUi: the main menu, the first panel of the menu scene: a blinking start text, shop,
// settings and one sound button; plays the menu music. RegistOpenHandler lets another screen
// have an action run once when the next main menu opens.
#include <any>
#include <functional>

#include "game/ui/UIBase.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

namespace game {

class MainUi : public UIBase {
public:
    eng::Text* startGameText = nullptr;  // "startText"
    eng::GameObject* shopBtn = nullptr;     // "bottomBtns/shopBtn"
    eng::GameObject* settingBtn = nullptr;  // "bottomBtns/settingBtn"
    eng::Image* voiceBtn = nullptr;         // "voiceBtn"
    static inline std::function<void()> oepnHandler;  // the one-shot hook

    // Replaces any earlier handler; the next main menu that opens runs it once.
    static void RegistOpenHandler(std::function<void()> handler);

    // Listener of RefreshMainUiText.
    void RefreshText(const std::any& obj);
    void RefreshVoiceBtn();

    void ShowStoreProblemOnce();
    static constexpr float STORE_MESSAGE_SECONDS = 8;
    // The start text's blink: at its lowest opacity the gold on the dark button still has about
    // 4:1 contrast (large text needs 3:1); each half of the blink lasts this long.
    static constexpr float START_TEXT_MIN_ALPHA = 0.7f;
    static constexpr float START_TEXT_BLINK_SECONDS = 0.8f;

    void OnClickStartBtn(eng::GameObject* obj);
    void OnClickShopBtn(eng::GameObject* obj);
    void OnClickSettingBtn(eng::GameObject* obj);
    void OnClickVoiceBtn(eng::GameObject* obj);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace game
