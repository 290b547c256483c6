#pragma once
// PointerCursor: on the desktop the pointer is a hand over whatever answers a click and the
// arrow everywhere else. Over the UI that is a control with a click listener (the start text,
// the gear, the hint bulb, a card's start button); a full-screen backdrop that closes its
// panel is not pointed at. Off the UI it is what the level camera's tap picking reports for
// the room (SetWorldHand). Install() puts its step after every frame's updates; the panel stack
// and the level camera install it, and installing it again changes nothing.
namespace eng {
class GameObject;
}

namespace game {

class PointerCursor {
public:
    static void Install();
    static void Step();
    // What lies under the pointer in the room is interactive (the level camera says so).
    static void SetWorldHand(bool hand);
    // Would a click on this UI object (the topmost one under the pointer) be answered?
    static bool AnswersClick(eng::GameObject* hit);
    static void Reset();  // tests and scene changes: back to the arrow
};

}  // namespace game
