#pragma once
// ReplayPlayer: plays a ReplayScript, one step per frame, and keeps the event log. Call Tick()
// once between frames (the app does it from a frame hook; tests before each Harness frame).
// Inputs fed in a Tick are seen by the next frame, exactly as a finger landing between frames.
#include <string>

#include "engine/math/Math.h"
#include "game/replay/ReplayEventLog.h"
#include "game/replay/ReplayScript.h"

namespace eng {
class GameObject;
}

namespace game {

class ReplayPlayer {
public:
    struct Options {
        std::string screenshotDir;  // "shot" commands write here; empty = no pictures
    };
    ReplayPlayer(ReplayScript script, Options options);

    void Tick();
    bool Done() const { return next >= script.commands.size() && pending == Pending::None; }
    int Failures() const { return failures; }  // taps on missing objects, time-outs, pictures not written
    int Frame() const { return frame; }
    // The file line of the next command to play (0 when every command has been played).
    int NextLine() const { return next < script.commands.size() ? script.commands[next].line : 0; }
    ReplayEventLog log;

    // Runs a script inside the application: ticks from a frame hook and asks the engine to quit
    // when it is done (after two quiet seconds, so the last reactions are seen).
    static void Install(ReplayScript script, Options options);
    // Exit code for main: 0, or 1 when anything failed or the run stopped before the script's end
    // (SIGINT or SIGTERM while it plays stops it and says so).
    static int InstalledResult();

    // The screen point of an object: its collider's centre, else its position, through the main
    // camera; false (said in the log) when it is missing or behind the camera.
    static bool ScreenPointOfObject(const std::string& path, eng::Vec2& out, std::string& why);
    static bool ScreenPointOfUi(const std::string& path, eng::Vec2& out, std::string& why);

private:
    enum class Pending { None, Release, Drag, Wait, Until };
    void Start(const ReplayCommand& c);
    void Fail(const ReplayCommand& c, const std::string& why);

    ReplayScript script;
    Options options;
    size_t next = 0;
    int frame = 0;
    int failures = 0;
    Pending pending = Pending::None;
    int left = 0;            // frames still to wait / moves still to make
    ReplayCommand current;   // the command that is still running
    eng::Vec2 point{0};      // where the running touch is
};

}  // namespace game
