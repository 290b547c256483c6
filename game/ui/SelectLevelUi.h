#pragma once
// SelectLevelUi: one card of the level selection: number, name, the two records and a start
// or video-unlock button depending on the level's state. The start button of the level to play
// next can pulse (a gentle swell and brightening) to show where to go on.
#include <memory>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace eng {
class Image;
class Text;
class Tween;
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

    // The pulse of the start button; stopping puts its scale and colour back.
    void StartBtnPulse();
    void StopBtnPulse();
    bool IsStartBtnPulsing() const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    std::shared_ptr<eng::Tween> startBtnPulse;
    eng::Color startBtnColor;  // the button image's own colour, under the pulse
};

}  // namespace game
