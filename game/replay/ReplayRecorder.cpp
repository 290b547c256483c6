/*
 * Turns live input into replay commands. Once the hook is installed, each input frame runs
 * Observe, which counts the frame and turns a press, move or release into a command; Add puts the
 * gap before it in front as a wait and saves the whole script. Frames after the last input never
 * reach the file.
 */
#include "game/replay/ReplayRecorder.h"

#include <fstream>
#include <memory>

#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/frame/Engine.h"

namespace game {

ReplayRecorder::ReplayRecorder(std::string f) : file(std::move(f)) {}

void ReplayRecorder::Add(ReplayCommand c) {
    // With a press in one frame, three quiet frames and then a release, the count reaches 4, the
    // release takes its own frame off, and a wait of 3 is stored. Inputs in consecutive frames get
    // no wait between them.
    if (idleFrames > 0) {
        ReplayCommand wait;
        wait.kind = ReplayCommand::Kind::Wait;
        wait.frames = idleFrames;
        script.commands.push_back(wait);
    }
    idleFrames = 0;
    script.commands.push_back(c);
    Save();
}

void ReplayRecorder::Observe() {
    // Every frame is one frame of the replay: the first input lands after the frames before it.
    idleFrames++;
    auto record = [&](ReplayCommand::Kind kind, eng::Vec2 p) {
        ReplayCommand c;
        c.kind = kind;
        c.a = p;
        idleFrames--;  // this frame is the input's own
        Add(c);
    };
    // One finger is what the game reads for taps and turns; a second one only pinches.
    if (eng::Input::touchCount() > 0) {
        eng::Touch t = eng::Input::GetTouch(0);
        if (t.phase == eng::TouchPhase::Began) record(ReplayCommand::Kind::Press, t.position);
        else if (t.phase == eng::TouchPhase::Moved && t.position != lastMove) record(ReplayCommand::Kind::Move, t.position);
        else if (t.phase == eng::TouchPhase::Ended || t.phase == eng::TouchPhase::Canceled)
            record(ReplayCommand::Kind::Release, t.position);
        lastMove = t.position;
        // The mouse is read only in frames without a touch, so one frame yields at most one input.
        return;
    }
    eng::Vec2 m = eng::Input::mousePosition();
    if (eng::Input::GetMouseButtonDown(0)) {
        mouseDown = true;
        record(ReplayCommand::Kind::Press, m);
    } else if (mouseDown && eng::Input::GetMouseButtonUp(0)) {
        mouseDown = false;
        record(ReplayCommand::Kind::Release, m);
    } else if (mouseDown && m != lastMove) {
        record(ReplayCommand::Kind::Move, m);
    }
    // Kept up to date with the button up too, so holding still after a press records no move.
    lastMove = m;
}

bool ReplayRecorder::Save() const {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << "# recorded by roomlock --record\n" << script.ToText();
    return static_cast<bool>(out);
}

bool ReplayRecorder::Install(const std::string& file) {
    static std::unique_ptr<ReplayRecorder> recorder;
    recorder = std::make_unique<ReplayRecorder>(file);
    // Saving the still empty script proves the path writable before the hook is added.
    if (!recorder->Save()) {
        eng::Log::Error("replay: %s cannot be written", file.c_str());
        recorder.reset();
        return false;
    }
    eng::Engine::AddHook(eng::FramePhase::Input, "replay-record", [] {
        if (recorder) recorder->Observe();
    });
    return true;
}

}  // namespace game
