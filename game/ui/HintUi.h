#pragma once
// HintUi: one hint card. Locked: its number and an offer; tapped, a rewarded video unlocks it
// for good. Unlocked: its text.
#include <memory>

#include "engine/scene/Component.h"

namespace eng {
class Image;
class Sprite;
class Text;
class Transform;
}  // namespace eng

namespace game {

struct HintData;
class HintPanel;

class HintUi : public eng::Component {
public:
    std::shared_ptr<HintData> curHintData;
    eng::Ref<HintPanel> hintPanel;
    eng::Text* indexText = nullptr;         // "indexText"
    eng::Transform* noOpenRoot = nullptr;   // "noOpenRoot"
    eng::Text* getHintText = nullptr;       // "noOpenRoot/getHintText"
    eng::Transform* openRoot = nullptr;     // "openRoot"
    eng::Text* hintDesc = nullptr;          // "openRoot/desc"
    eng::Image* hintBgImage = nullptr;      // the card's own image
    std::shared_ptr<eng::Sprite> noOpenSprite;  // set in the template
    std::shared_ptr<eng::Sprite> openSprite;
    // "noOpenRoot/buyBtn" (optional): offers the purchase box beside the advert.
    eng::GameObject* buyBtn = nullptr;
    eng::Text* buyPriceText = nullptr;  // "noOpenRoot/buyBtn/Text": the price in eyes

    void SetData(std::shared_ptr<HintData> hintData, HintPanel* hintPanel);
    void RefreshUi();
    void OnClickGet(eng::GameObject* obj);
    void ShowVideoComplete();
    void PurchaseSuccess();
    void OnClickBuy(eng::GameObject* obj);

protected:
    void Awake() override;
    void Start() override;
};

}  // namespace game
