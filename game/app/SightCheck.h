#pragma once
// SightCheck: a close-up shows its subject. In every close-up (PlayerPoses) and on every screen
// we support (1280x720, 1920x1080, 2340x1080, 1024x768), the object that flies the camera there
// and the clue objects the level names below it (the objects its rows and held fields name) lie
// inside the screen and are not covered by the HUD's buttons and bars or by the dialog box.
// A close-up may say why its subject may be covered (ContentNote.coveredInSight on the object
// that owns the focus point).
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "game/app/ContentCheck.h"

namespace eng {
class Harness;
}

namespace game {

class LevelBaseControl;

class SightCheck {
public:
    struct Rect {
        eng::Vec2 min, max;  // pixels, origin bottom left
        float Area() const;
        Rect Intersect(const Rect& o) const;
    };
    struct Cover {
        std::string name;  // "the dialog box", "the HUD's pauseBtn"
        Rect rect;
    };
    // What of `subject` (a screen rectangle) is amiss on a screen w x h: "" when nothing, else
    // "cut by the screen's edge" or "under <cover>".
    static std::string Judge(const Rect& subject, int width, int height, const std::vector<Cover>& covers);
    // "<file>: <focus>: <level>: in its close-up <subject> is under the dialog box at 1920x1080, ...".
    static std::vector<ContentError> Check(eng::Harness& harness, LevelBaseControl& level, const std::string& file);

    static constexpr float MOST_CUT = 0.1f;      // share of a subject that may fall off the screen
    static constexpr float MOST_COVERED = 0.2f;  // share that a cover may hide
};

}  // namespace game
