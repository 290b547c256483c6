#pragma once
// OptionPanel: the pause panel of a level. Game time stops while it exists.
#include "game/ui/UIBase.h"

namespace eng {
class Text;
}

namespace game {

class OptionPanel : public UIBase {
public:
    eng::Text* continueText = nullptr;   // "Container/Continue"
    eng::Text* quitLevelText = nullptr;  // "Container/quitLevel"
    eng::Text* titleText = nullptr;      // "Container/title"

    // Time scale back to 1, then LevelManager::QuitLevel (which loads "start").
    void OnClickQuitLevel(eng::GameObject* obj);

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace game
