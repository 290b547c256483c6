#pragma once
// ReplayEventLog: watches the game between frames and says, one line each, what happened:
// scenes loaded, panels opened and closed, the story told, dialog lines typed, props obtained,
// memorials found, the steps of the level's chart done ("step done: ID"), the level finished.
// It only reads, so a replay's lines are the game's own behaviour.
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace game {

class ReplayEventLog {
public:
    std::function<void(const std::string&)> onLine;  // each new line; printed to stdout when unset
    std::vector<std::string> lines;                  // everything said so far

    // Compares the game with the last poll; `frame` dates the lines.
    void Poll(int frame, float frameStep);

private:
    void Say(int frame, float frameStep, const std::string& what);
    void SayStory(int frame, float frameStep);
    std::string scene;
    std::vector<std::string> panels;      // panel stack, bottom first
    std::string dialog;                   // last typed dialog line
    std::vector<int> props;               // inventory ids
    int memorials = 0;
    size_t stepsSaid = 0;                 // steps of the level's chart said so far
    const void* level = nullptr;          // the level controller seen last (a new level resets the counts)
};

}  // namespace game
