#pragma once
// GuidePanel: five pages on the controls, each a picture from the atlas "GuidePanel" with a
// localised description; "next" turns the page and the fifth press closes the panel and runs
// endCB. No way back, no skip, nothing stored.
#include <array>
#include <functional>
#include <string>

#include "game/ui/UIBase.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

namespace game {

class GuidePanel : public UIBase {
public:
    std::function<void()> endCB;  // set by the opener before the first frame; may be empty

    void SetData(std::function<void()> endCB);
    void OnClickNextBtn(eng::GameObject* obj);
    // No way back: Escape moves on, so that pressing it again and again leads out.
    bool OnBackKey() override {
        OnClickNextBtn(nullptr);
        return true;
    }
    void InitComponent();
    void RefreshUi();

    int CurIndex() const { return curIndex; }

protected:
    void Awake() override;
    void Start() override;

private:
    eng::Image* guideImage = nullptr;      // "Container/guideImage"
    eng::Text* guideText = nullptr;        // "Container/Guide"
    eng::Text* guideDescText = nullptr;    // "Container/Guide/Text"
    eng::GameObject* nextBtn = nullptr;    // "Container/nextBtn"
    eng::Text* nextBtnText = nullptr;      // "Container/nextBtn/Text"
    int curIndex = 0;
    int guideLength = 5;
    std::array<std::string, 5> guideImages{"composite", "zoom", "rotate", "useProp", "findMemorial"};
    bool closed = false;  // a press after the close (same frame) must not run endCB again
};

}  // namespace game
