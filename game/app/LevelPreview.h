#pragma once
// LevelPreview: a level as its author wants to look at it. With
//   --level N        open level N (its row in the level table): every manager registered, the
//                    story, the guide and the opening dialog skipped, the HUD shown
//   --view K         show view K of the level (default 0; the order of LevelBaseControl's views)
//   --facing F       the camera turned to yaw F*90 at once (0 to 3, default 0)
//   --scene NAME     when NAME is a level's scene, the same as --level of that level
//   --tap PATH       once settled, tap that object (its path from the scene root, as a replay's
//                    tapobj names it) and settle again: close-ups (repeatable, in order)
// the run uses a fresh, temporary preference store. With --screenshot the picture is written
// once the level has settled (view shown, camera still) and the program ends; without it the
// level stays open to be played. A level whose scene is not built yet is said and ends with
// exit code 1; a bad value is a bad command line (exit code 2).
#include <string>
#include <vector>

namespace game {

struct LevelPreviewOptions {
    int levelNum = 0;    // 0: no preview
    int view = 0;        // index into the level's views
    int facing = 0;      // 0..3, yaw facing*90 degrees
    bool quitWhenSettled = false;  // a picture: end the run once the level has settled
    int lingerFrames = 0;          // frames after settling before the run ends (a panel over the level)
    bool hideHud = false;          // --no-hud: the room alone (the story's background picture)
};

class LevelPreview {
public:
    enum class Setup { None, Installed, BadCommandLine, NotBuilt };

    // Reads the options (and rewrites `appArgs`: a level's --scene is taken out, a picture runs
    // until the level has settled). Prints the reason when it answers BadCommandLine or NotBuilt.
    static Setup Configure(std::vector<std::string>& appArgs);
    // The frame hook that walks into the level and sets view and facing; tests call it directly.
    static void Install(const LevelPreviewOptions& options);
    // Objects (paths from the scene root) tapped in turn once the level has settled (--tap).
    static void SetTaps(std::vector<std::string> paths);
    static void Uninstall();
    // The level is open at the asked view and facing, and has stood still for a few frames.
    static bool Settled();
    // Something went wrong on the way (no such view, the level did not open); said in the log.
    static bool Failed();
    // A level preview was asked for (and has not been uninstalled).
    static bool Active();
    // Exit code for main: 1 when the preview failed, else `appCode`.
    static int Finish(int appCode);
};

}  // namespace game
