#pragma once
// HintUi: one hint card. Locked: its number and an offer; tapped, a rewarded video unlocks it
// for good. Unlocked: its text. Cards that tell a step of the level's chart say whether that
// step is done, and the card the player most likely needs now says so.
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
    // "stepMark" (optional): "done" on the cards of a done step, "you are here" on the card
    // the panel opened on.
    eng::Text* stepMarkText = nullptr;
    enum class StepState { None, Done, Here };
    StepState stepState = StepState::None;
    static constexpr const char* STEP_DONE = "hint_step_done";  // language keys of the mark
    static constexpr const char* STEP_HERE = "hint_step_here";
    void SetStepState(StepState state);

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
