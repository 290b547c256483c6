/*
 * Takes a name from an input field and hands it to the user data. Awake finds the parts, sets the
 * captions and ties the button to OnClickOkBtn. That handler is the one way through: it stores the
 * name, closes the panel and then raises an event for listeners.
 */
#include "game/story/NamePanel.h"

#include "engine/base/Log.h"
#include "engine/scene/Transform.h"
#include "engine/serialize/FieldIO.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/core/EventDispatcher.h"
#include "game/data/LanguageManager.h"
#include "game/data/UserDataManager.h"
#include "game/ui/UiParts.h"
#include "game/ui/UIEventListener.h"

namespace game {

void NamePanel::Awake() {
    titleText = UiParts::Optional<eng::Text>(transform, "Container/title");
    if (titleText) titleText->text = UiParts::Lang(LanguageManager::INPUT_YOUR_NAME);
    inputName = UiParts::Optional<eng::InputField>(transform, "Container/InputField");
    okBtn = UiParts::OptionalObject(transform, "Container/okBtn");
    if (okBtn) UIEventListener::Get(okBtn, true)->onClick = [this](eng::GameObject* obj) { OnClickOkBtn(obj); };
    okBtnText = UiParts::Optional<eng::Text>(transform, "Container/okBtn/Text");
    if (okBtnText) okBtnText->text = UiParts::Lang(LanguageManager::OK);
    if (!titleText || !inputName || !okBtn || !okBtnText)
        eng::Log::Error("NamePanel: needs \"Container\" with \"title\", \"InputField\" and \"okBtn/Text\"");
}

void NamePanel::OnClickOkBtn(eng::GameObject*) {
    if (!inputName) return;
    const std::string name = inputName->text();
    // Leaves the panel open and raises no event, so the player can type and press again.
    if (name.empty()) return;
    if (auto* user = UserDataManager::Instance()) user->SetUserName(name);
    CloseThis(nullptr);
    // Raised last, so a listener that reads the user data finds the new name already set.
    EventDispatcher::Instance()->InvokeEvent(EventNameList::EndNamePanel);
}

ENG_REGISTER_COMPONENT(NamePanel, UIBase);

}  // namespace game
