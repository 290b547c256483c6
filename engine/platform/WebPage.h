#pragma once
// What the page's scripts (and the browser test) can read of the running game: Module.roomlock
// holds the active scene, the frames drawn, when the first frame of the menu scene was drawn
// and the mean cost of the game logic per frame; Module._roomlock_pref_int reads a setting.
namespace eng::WebPage {

// After each frame, with the milliseconds the engine's step took. Nothing outside the browser.
void AfterFrame(double stepMs);

}  // namespace eng::WebPage
