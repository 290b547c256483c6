#pragma once
// PanelPreview: pictures of the panels. With
//   --panel NAME     open the panel of that kind (a UIType name) over the scene
//   --language N     the language, 1 to 6 or its name (CHINESE, ENGLISH ...); without --panel
//                    it is the player's choice and stored (main)
//   --show PATH      also switch on that child of the panel (an overlay, e.g. "Credits");
//                    for HintPanel "unlocked" opens every card of the level instead
// The story page (StartBgPanel) shows the opening story, typed out at once.
//   --level N        first open level N (LevelPreview), then the panel over it
//   --prop ID        PropMessagePanel: the prop of the prop table shown (default: the table's first);
//                    GamePanel: props put in the inventory (repeatable)
//   --memorials N    CompletePanel: the level finished with N memorials found
//   --passed N       levels 1 to N passed before the panel opens (each with a time and memorials)
// the run uses a fresh, temporary preference store (the player's saved game is not touched
// and every panel shows a fresh installation), and a few frames after the scene has loaded
// the panel is opened. Used with --screenshot and --scene by scripts/screenshots.sh.
#include <string>

#include "game/data/LanguageType.h"

namespace game {

class PanelPreview {
public:
    // 1 to 6 or a language's name; false for anything else.
    static bool ParseLanguage(const std::string& text, LanguageType& out);
    // Reads the two options; answers false (and logs) when a value is bad. Call before the
    // first scene loads.
    static bool Configure(int argc, const char* const* argv);
};

}  // namespace game
