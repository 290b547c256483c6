/*
 * Shows the pause choices of a level and holds game time at 0 from Awake until OnDestroy. Tapping
 * the background or Continue closes the panel, while the quit text leaves the level through
 * MenuServices.
 */
#include "game/ui/OptionPanel.h"

#include "engine/serialize/FieldIO.h"
#include "engine/ui/Text.h"
#include "game/core/Util.h"
#include "game/data/LanguageManager.h"
#include "game/ui/MenuServices.h"
#include "game/ui/UIEventListener.h"
#include "game/ui/UiParts.h"

namespace game {

void OptionPanel::Awake() {
    // Level time is game time: it stands still while the panel is open.
    Util::SetTimeScale(0);
    eng::Transform* c = UiParts::Trans(transform, "Container");
    continueText = UiParts::Get<eng::Text>(c, "Continue", "text");
    quitLevelText = UiParts::Get<eng::Text>(c, "quitLevel", "text");
    titleText = UiParts::Get<eng::Text>(c, "title", "text");
    UiParts::SetText(continueText, UiParts::Lang(LanguageManager::CONTINUE));
    UiParts::SetText(quitLevelText, UiParts::Lang(LanguageManager::QUIT_LEVEL));
    UiParts::SetText(titleText, UiParts::Lang(LanguageManager::OPTION));
    // Each click target is tested on its own, so a missing one does not keep the others from
    // working.
    if (eng::GameObject* bg = UiParts::Object(transform, "bg"))
        UIEventListener::Get(bg, false)->onClick = [this](eng::GameObject* o) { CloseThis(o); };
    if (continueText)
        UIEventListener::Get(continueText->gameObject, true)->onClick = [this](eng::GameObject* o) { CloseThis(o); };
    if (quitLevelText)
        UIEventListener::Get(quitLevelText->gameObject, true)->onClick = [this](eng::GameObject* o) {
            OnClickQuitLevel(o);
        };
}

// Time is restored here rather than in a click handler, so it runs again whichever way the panel
// goes away.
void OptionPanel::OnDestroy() { Util::SetTimeScale(1); }

void OptionPanel::OnClickQuitLevel(eng::GameObject*) {
    // Leaving the level starts with time already running, without waiting for OnDestroy, which
    // later sets the same value again.
    Util::SetTimeScale(1);
    MenuServices::QuitLevel();
}

ENG_REGISTER_COMPONENT(OptionPanel, UIBase);

}  // namespace game
