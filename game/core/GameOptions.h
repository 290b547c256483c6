#pragma once
// Options of a run of the game, from the command line (the game reads no environment).
//   --log   show content errors although the engine log is switched off at start-up
#include <string>
#include <vector>

namespace game {

struct GameOptions {
    bool log = false;                 // --log
    std::vector<std::string> unknown;  // arguments this struct does not know (left to the caller)

    static GameOptions FromArgs(int argc, const char* const* argv);
    // The options of this run; main sets them before the first scene loads.
    static GameOptions& Current();
};

}  // namespace game
