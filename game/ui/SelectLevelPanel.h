#pragma once
// SelectLevelPanel: every level of the level table as a card in a scrolling list, with its own
// looping music.
#include <vector>

#include "game/ui/UIBase.h"

namespace eng {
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

protected:
    void Awake() override;
    void Start() override;
};

}  // namespace game
