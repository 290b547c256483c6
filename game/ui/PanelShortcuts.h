#pragma once
// PanelShortcuts: desktop conveniences over the panel stack, stepped by UIManager every frame.
// - Escape closes the top panel when it is one a player closes (with that panel's own close
//   step; the guide and the story move on as a tap does; the main menu asks whether to quit);
//   otherwise, in a level, it opens the pause panel — unless the camera has a close-up
//   to step back out of, which the camera rig does itself on the same key.
// - The window losing focus during a level opens the pause panel.
namespace game {

class UIManager;

class PanelShortcuts {
public:
    static void Step(UIManager& ui);
    // The Escape step on its own (tests).
    static void OnEscape(UIManager& ui);
    static void OnFocusLost(UIManager& ui);
    // True in the frame in which a panel over the HUD answered Escape.
    static bool EscapeTakenThisFrame();
};

}  // namespace game
