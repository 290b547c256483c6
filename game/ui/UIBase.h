#pragma once
// UIBase: base of every panel component. Panels are opened only through UIManager::CreateUI,
// handed their data right after opening (SetData and the like) and closed with CloseThis or
// UIManager::PopUi.
#include "engine/scene/Component.h"

namespace game {

class UIBase : public eng::Component {
public:
    // Shaped as a click handler (obj, the tapped control, is unused). Pops the top of the panel
    // stack, so a panel calls it while it is itself the top panel.
    void CloseThis(eng::GameObject* obj);
    // Escape on the desktop with this panel on top: true when the panel answered it (the
    // guide and the story move on as a tap does). The panel stack handles the others.
    virtual bool OnBackKey() { return false; }
};

}  // namespace game
