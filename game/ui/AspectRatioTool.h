#pragma once
// AspectRatioTool: fits a prop picture into a box without distorting it: wide pictures to
// maxWidth, tall and square ones to maxHeight.
#include <memory>

#include "engine/scene/Component.h"

namespace eng {
class Image;
class RectTransform;
class Sprite;
}  // namespace eng

namespace game {

class AspectRatioTool : public eng::Component {
public:
    float maxWidth = 100;   // UI units, set in the template
    float maxHeight = 100;  // UI units, set in the template
    eng::RectTransform* curRectTrans = nullptr;
    float widthHeightRatio = 1;  // found at the last fit
    eng::Image* curImage = nullptr;

    void SetSprite(std::shared_ptr<eng::Sprite> sprite);
    void DoAdapt();
    void SetWidth(float width);
    void SetHeight(float height);

protected:
    void Awake() override;

private:
    bool FindParts();
};

}  // namespace game
