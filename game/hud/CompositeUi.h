#pragma once
// CompositeUi: one material picture of the combination panel, fitted by the AspectRatioTool
// of its child "Image".
#include <memory>

#include "engine/scene/Component.h"

namespace game {

struct GamePropData;
class AspectRatioTool;

class CompositeUi : public eng::Component {
public:
    void SetData(std::shared_ptr<GamePropData> propData);
    const std::shared_ptr<GamePropData>& CurGamePropData() const { return curGamePropData; }

protected:
    void Awake() override;
    void Start() override;

private:
    void ShowPicture();

    std::shared_ptr<GamePropData> curGamePropData;
    bool started = false;
    AspectRatioTool* propImage = nullptr;  // on "Image"
};

}  // namespace game
