#pragma once
// SelectLevelUi: one card of the level selection: number, name, the two records and a start
// or video-unlock button depending on the level's state.
#include <memory>
#include <vector>

#include "engine/scene/Component.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

namespace game {

struct LevelData;
class SelectLevelPanel;

class SelectLevelUi : public eng::Component {
public:
    std::shared_ptr<LevelData> curLevelData;
    eng::Ref<SelectLevelPanel> selectLevelPanel;
    eng::Text* titleText = nullptr;        // "title"
    eng::Text* levelNameText = nullptr;    // "Name"
    eng::Text* memorialText = nullptr;     // "memorialText"
    eng::Text* fastestTimeText = nullptr;  // "fastTime"
    eng::GameObject* startBtn = nullptr;   // "startBtn"
    eng::Text* startBtnText = nullptr;     // "startBtn/Text"
    eng::GameObject* unlockBtn = nullptr;  // "unlockBtn"
    eng::Text* unlockBtnText = nullptr;    // "unlockBtn/Text"
    std::vector<eng::Image*> memorialImages;  // on "memorialText" and below, hierarchy order
    eng::Text* fastestTime = nullptr;      // not used
    eng::GameObject* lockIcon = nullptr;   // optional "lockIcon": shown on a locked card
    eng::GameObject* passIcon = nullptr;   // optional "passIcon": shown once the level is passed

    void SetData(std::shared_ptr<LevelData> curLevelData, SelectLevelPanel* selectLevelPanel);
    void RefreshUi();
    void OnClickStartBtn(eng::GameObject* obj);
    void OnClickAdUnlock(eng::GameObject* obj);
    void ShowVideoComplete();

protected:
    void Awake() override;
    void Start() override;
};

}  // namespace game
