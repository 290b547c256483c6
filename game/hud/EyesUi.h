#pragma once
// EyesUi: the eye counter widget: the balance in decimal and a button that opens the shop.
// Every counter on screen follows RefreshEyeNum: at once, or climbing to the new balance over
// countUpSeconds (the completion panel's counter, where the eyes paid count up).
#include <any>

#include "engine/scene/Component.h"

namespace eng {
class Text;
}

namespace game {

class EyesUi : public eng::Component {
public:
    // Listener of RefreshEyeNum.
    void RefreshEyeNum(const std::any& obj);
    // Shows value now and climbs from it to the balance (call before the counter's first frame
    // to count a payment already made).
    void CountFrom(int value);
    int ShownEyeNum() const { return static_cast<int>(shown); }

    float countUpSeconds = 0;  // seconds a rise takes on screen; 0 (the default): shown at once

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    eng::Text* eyeNumText = nullptr;     // "Text"
    eng::GameObject* addBtn = nullptr;   // "add"
    float shown = -1;  // the figure on screen; below 0 until the first refresh
    int target = 0;    // the balance it climbs to
    float rate = 0;    // eyes a second while climbing
    void Show();
};

}  // namespace game
