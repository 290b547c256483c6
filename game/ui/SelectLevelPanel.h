#pragma once
// SelectLevelPanel: every level of the level table as a card in a scrolling list, with its own
// looping music. It opens with the level to play next in view; opened after a level, that
// card's start button pulses until the list is scrolled or the panel closes.
#include <vector>

#include "engine/math/Math.h"
#include "game/ui/UIBase.h"

namespace eng {
class ScrollRect;
class Text;
class Transform;
}  // namespace eng

namespace game {

class SelectLevelUi;

class SelectLevelPanel : public UIBase {
public:
    eng::GameObject* backBtn = nullptr;    // "backBtn"
    eng::Transform* scrollRoot = nullptr;  // "selectBg/Scroll View/Viewport/Content"
    eng::Text* titleText = nullptr;        // "selectBg/title"
    std::vector<eng::Ref<SelectLevelUi>> allSelectUis;  // in level-list order

    // Closes the panel, stops "selectLevel" and brings "BGM" back over the main menu.
    void OnClose(eng::GameObject* obj);
    // Refreshes the card after curUi, if curUi is one of ours and one follows.
    void RefreshNextUi(SelectLevelUi* curUi);

    // Called right after opening, when the panel comes after a level.
    void ShowAfterLevel();
    // The first card whose level can be played and is not passed yet; the last card when every
    // playable one is passed; null without cards.
    SelectLevelUi* GetNextPlayUi() const;
    // A card not wholly shown is scrolled to the middle of the list (never past its ends).
    void ScrollToUi(SelectLevelUi* ui);
    // The card whose start button pulses, or null.
    SelectLevelUi* GetPulseUi() const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void StopPulse();
    bool isAfterLevel = false;
    eng::ScrollRect* scrollRect = nullptr;  // on "selectBg/Scroll View"
    eng::Ref<SelectLevelUi> curPulseUi;
    eng::Vec2 curPulseListPos{0};  // where the list stood when the pulse began
};

}  // namespace game
