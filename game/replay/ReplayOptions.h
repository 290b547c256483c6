#pragma once
// ReplayOptions: the program's --replay FILE, --record FILE and --screenshots DIR.
//   --replay FILE      plays FILE at its fixed frame step, prints the game's events, exits when
//                      done (exit code 1 when a step failed); on a fresh temporary data folder
//                      unless --data-dir is given, so that every run starts as a new install
//   --record FILE      writes what the player does as a replay file
//   --screenshots DIR  where a replay's "shot" pictures go
//   --step SECONDS     with --replay: its frame step instead of the file's
#include <string>
#include <vector>

namespace game {

struct GameOptions;

class ReplayOptions {
public:
    // Reads the options and installs the player or recorder. False (reason printed) on a bad
    // command line or an unreadable replay. `appArgs` receives what the application must get in
    // addition (a replay asks for fixed steps).
    static bool Configure(const GameOptions& options, std::vector<std::string>& appArgs);
    // Exit code after the run: the replay's result, and the temporary data folder removed.
    static int Finish(int appCode);
};

}  // namespace game
