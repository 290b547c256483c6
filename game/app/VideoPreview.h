#pragma once
// VideoPreview: a story video as no flow of the game shows it. With
//   --video NAME     (a videoName of the video table, "story1" or "story2", or its id)
// the main menu opens as usual, the video panel plays that record over it with its subtitles,
// and the run ends once the panel has faded out and closed. With --screenshot the picture is
// taken after --frames frames as for any picture. An unknown name is a bad command line.
#include <string>
#include <vector>

namespace game {

struct GameOptions;

class VideoPreview {
public:
    enum class Setup { None, Installed, BadCommandLine };

    // Reads --video from the program's arguments; prints the reason on BadCommandLine.
    static Setup Configure(const GameOptions& options);
    // The frame hook that opens the panel for video record `id` once the main menu is up.
    static void Install(int id);
    static void Uninstall();
    static bool Opened();  // the panel was opened
    static bool Closed();  // it has closed and the run was asked to end
};

}  // namespace game
