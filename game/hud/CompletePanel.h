#pragma once
// CompletePanel: the result screen of a level: number, time, memorials and the eye reward.
// It stores the passed flag and the fastest time, pays the reward at once, offers one rewarded
// video that triples it (the figure counts up for a second; the eyes are paid at once), and
// after 2 seconds fades in the way out, which loads "start" and opens the level selection.
#include "game/ui/UIBase.h"

namespace eng {
class Text;
}

namespace game {

class CompletePanel : public UIBase {
public:
    int GetEyeNum = 10;  // eyes for the first completion (set in the template); 2 for later ones

    void OnClickAdBtn(eng::GameObject* obj);
    void StartTween();
    void ShowVedioComplete();
    // The way out: the level selection opens over the next main menu.
    void OnClickNoThanks(eng::GameObject* obj);

    float EyeNumer() const { return eyeNumer; }
    bool IsStartTweenNum() const { return isStartTweenNum; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    float eyeNumer = 0;                  // the reward figure while it counts up
    eng::Text* noThanks = nullptr;       // "Container/no,thanks"
    eng::GameObject* adBtn = nullptr;    // "Container/adButton"
    eng::Text* rewardNumText = nullptr;  // "Container/rewardText/Text"
    bool isStartTweenNum = false;
    bool tripled = false;  // the video reward was paid (once per panel)
};

}  // namespace game
