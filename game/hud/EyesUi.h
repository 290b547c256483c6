#pragma once
// EyesUi: the eye counter widget: the balance in decimal and a button that opens the shop.
// Every counter on screen follows RefreshEyeNum.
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

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    eng::Text* eyeNumText = nullptr;     // "Text"
    eng::GameObject* addBtn = nullptr;   // "add"
};

}  // namespace game
