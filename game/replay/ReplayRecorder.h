#pragma once
// ReplayRecorder: writes what a person does (touches and the left mouse button, with the frames
// between them) as a replay file that ReplayPlayer plays back. The file is rewritten after every
// input, so a closed window or a crash loses nothing already done.
#include <string>

#include "engine/math/Math.h"
#include "game/replay/ReplayScript.h"

namespace game {

class ReplayRecorder {
public:
    explicit ReplayRecorder(std::string file);

    // Reads this frame's input (after the engine's input step).
    void Observe();
    bool Save() const;
    const ReplayScript& Script() const { return script; }

    // Records inside the application from a frame hook; false when the file cannot be written.
    static bool Install(const std::string& file);

private:
    void Add(ReplayCommand c);
    std::string file;
    ReplayScript script;
    int idleFrames = 0;      // frames since the last recorded input
    bool mouseDown = false;
    eng::Vec2 lastMove{-1};
};

}  // namespace game
