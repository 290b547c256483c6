#pragma once
// GamePropUi: one inventory slot (template "UI/GamePropUi"): the prop's picture fitted to
// the slot and a highlight while selected. A tap on the slot goes to its GamePanel.
#include <memory>

#include "engine/scene/Component.h"

namespace eng {
class Image;
class RectTransform;
}  // namespace eng

namespace game {

struct GamePropData;
class AspectRatioTool;
class GamePanel;

class GamePropUi : public eng::Component {
public:
    std::shared_ptr<GamePropData> curData;  // the prop in this slot

    void SetData(std::shared_ptr<GamePropData> curData, GamePanel* gamePanel);
    void SetSelect(bool beSelected);
    bool IsSelected() const;

protected:
    void Awake() override;
    void Start() override;

private:
    eng::Image* propImage = nullptr;             // "propImage"
    eng::RectTransform* propImageRect = nullptr;
    AspectRatioTool* propImageTool = nullptr;
    eng::GameObject* selectBg = nullptr;         // "selectBg"
    eng::Ref<GamePanel> gamePanel;
};

}  // namespace game
