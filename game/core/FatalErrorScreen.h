#pragma once
// FatalErrorScreen: the plain screen shown instead of the menu when the game's content cannot
// be loaded (a missing or malformed table). It names every fault and quits on a key or a tap.
#include "engine/scene/Component.h"

namespace game {

class FatalErrorScreen : public eng::Component {
public:
    // Builds the screen over everything; the messages come from FatalContentError.
    static void Show();

protected:
    void Update() override;
};

}  // namespace game
