#pragma once
// GameEntry: sits in the first scene. When created it switches the engine log off and sets 60
// frames per second; before its first frame it registers the managers and opens the main menu.
#include "engine/scene/Component.h"

namespace game {

class GameEntry : public eng::Component {
public:
    // Every manager, in the fixed start-up order (see the table in GameEntry.cpp). Managers that
    // already exist are left alone, so a reload of the first scene creates nothing.
    void RegistSingle();
    // Opens the main menu through the panel stack.
    void ShowFirstPanel();
    // RegistSingle then ShowFirstPanel; for a binding in a scene.
    void Main();

protected:
    void Awake() override;
    void Start() override;
};

}  // namespace game
