/*
 * Steps through a fixed set of pages with one index, curIndex, which picks both the picture and
 * the description. Awake finds the parts and sets the fixed captions, Start draws page 0, and each
 * press of the button or the back key goes through OnClickNextBtn. That redraws through RefreshUi
 * until the pages run out, then closes the panel and runs endCB once.
 */
#include "game/story/GuidePanel.h"

#include "engine/base/Log.h"
#include "engine/serialize/FieldIO.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/AtlasManager.h"
#include "game/data/LanguageManager.h"
#include "game/ui/UiParts.h"
#include "game/ui/UIEventListener.h"

namespace game {

namespace {
constexpr const char* GUIDE_ATLAS = "GuidePanel";
}

void GuidePanel::Awake() { InitComponent(); }

void GuidePanel::InitComponent() {
    guideImage = UiParts::Optional<eng::Image>(transform, "Container/guideImage");
    guideText = UiParts::Optional<eng::Text>(transform, "Container/Guide");
    guideDescText = UiParts::Optional<eng::Text>(transform, "Container/Guide/Text");
    nextBtn = UiParts::OptionalObject(transform, "Container/nextBtn");
    nextBtnText = UiParts::Optional<eng::Text>(transform, "Container/nextBtn/Text");
    if (!guideImage || !guideText || !guideDescText || !nextBtn || !nextBtnText)
        eng::Log::Error("GuidePanel: needs \"Container\" with \"guideImage\", \"Guide/Text\" and \"nextBtn/Text\"");
    if (guideText) guideText->text = UiParts::Lang(LanguageManager::GUIDE);
    if (nextBtn) UIEventListener::Get(nextBtn, true)->onClick = [this](eng::GameObject* obj) { OnClickNextBtn(obj); };
    if (nextBtnText) nextBtnText->text = UiParts::Lang(LanguageManager::NEXT);
}

void GuidePanel::SetData(std::function<void()> endCB) { this->endCB = std::move(endCB); }

void GuidePanel::Start() { RefreshUi(); }

void GuidePanel::RefreshUi() {
    // guideLength and the picture array are separate values; an index beyond the array leaves the
    // previous page standing instead of reading out of range.
    if (curIndex < 0 || curIndex >= static_cast<int>(guideImages.size())) return;
    // The key is a prefix plus the page index from 0, so index 2 ends in "2" and goes with the
    // picture "rotate".
    if (guideDescText)
        guideDescText->text = UiParts::Lang(std::string(LanguageManager::GUIDE_LANGUAGE) + std::to_string(curIndex));
    if (guideImage)
        guideImage->sprite = AtlasManager::Instance()->GetSpriteByName(GUIDE_ATLAS, guideImages[curIndex]);
}

void GuidePanel::OnClickNextBtn(eng::GameObject*) {
    // The panel lingers until the end of the frame: a second press then must not pop
    // another panel or run the end action twice.
    if (closed) return;
    curIndex += 1;
    if (curIndex < guideLength) {
        RefreshUi();
        return;
    }
    closed = true;
    CloseThis(nullptr);
    if (endCB) {
        // Moved to a local so the callable outlives its member during the call; a moved-from
        // std::function has no specified state, hence the explicit null.
        std::function<void()> cb = std::move(endCB);
        endCB = nullptr;
        cb();
    }
}

ENG_REGISTER_COMPONENT(GuidePanel, UIBase);

}  // namespace game
