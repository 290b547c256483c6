#pragma once
// QuitQuestion: "Quit the game?" over the main menu, asked when the player presses Escape
// there (the desktop's way out). Yes leaves through the plugin's exitGame, No (or Escape
// again) closes the question. Made in code on the scene's canvas, in the panels' own look.
namespace eng {
class Transform;
}

namespace game {

class QuitQuestion {
public:
    static void Open(eng::Transform* canvas);
    static void Close();
    static bool IsOpen();
    // The answers, as their buttons give them (tests).
    static void AnswerYes();
    static void AnswerNo() { Close(); }
};

}  // namespace game
