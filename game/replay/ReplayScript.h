#pragma once
// ReplayScript: a recorded list of inputs, one command a line ('#' starts a comment):
//   step SECONDS             frame step (default 1/60); only before the first input
//   wait SECONDS | frames N  let time pass
//   tap X Y                  a finger down and up at a screen point (pixels, origin bottom left)
//   press X Y / move X Y / release X Y   the parts of a touch, one frame each
//   drag X1 Y1 X2 Y2 [N]     down, N moves (default 10), up
//   tapobj PATH              tap a scene object by path ("Level1/levelObjs/.../Iron chain_props")
//                            through the main camera
//   tapui PATH               tap a UI element by path below "Canvas"; "#N" picks the N-th shown
//                            child ("GamePanel(Clone)/gamePropList/Scroll View/Viewport/Content/#0")
//                            a leading "/" starts from the scene root instead
//   tapif PATH               tapui when the element is shown, else nothing (an advert that may come)
//   key NAME                 press and release a key (escape, enter, space, left, right...)
//   until panel KIND [SECONDS]   wait until that panel is on the stack (default at most 10 s)
//   until nopanel KIND [SECONDS] wait until it is gone
//   shot NAME                save a picture NAME.png into the screenshot folder (if any)
//   passed N                 levels 1 to N count as passed, as for a player who finished them
//                            before (after "until panel MainUi", before the level selection
//                            opens): how the replay of level N+1 starts from a fresh data folder
// Paths are the rest of the line, so they may hold spaces.
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace game {

struct ReplayCommand {
    enum class Kind { Wait, Press, Move, Release, Tap, Drag, TapObj, TapUi, Key, UntilPanel, UntilNoPanel, Shot, Passed };
    Kind kind = Kind::Wait;
    eng::Vec2 a{0};
    eng::Vec2 b{0};
    int frames = 0;        // Wait, Drag moves; Passed: the last level passed
    float seconds = 0;     // Wait (when frames is 0), Until* time-out
    std::string text;      // path, key name, panel kind, picture name
    int line = 0;          // for messages
    bool optional = false; // tapif
};

class ReplayScript {
public:
    float frameStep = 1.0f / 60.0f;
    // The step the file was written at: a drag of N frames lasts N of these at any other step, so
    // a gesture keeps its speed (and a scroll its fling) when the file is played faster or slower.
    float fileStep = 1.0f / 60.0f;
    std::vector<ReplayCommand> commands;

    // False, with "file:line: reason" in error, on a malformed line; nothing is half-read.
    bool Parse(const std::string& text, std::string& error, const std::string& fileName = "replay");
    bool LoadFile(const std::string& file, std::string& error);
    // The file form of the commands (what the recorder writes).
    std::string ToText() const;
};

}  // namespace game
