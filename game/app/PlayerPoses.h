#pragma once
// PlayerPoses: every place the player's camera can stand in a running level, for the checks that
// look through it (reach, sight). A pose is a view at one of its four facings (the rig at rest,
// the walls of that facing raised or lowered) or a close-up: the camera on a focus point
// ("cameraFocus", or a child of "cameraFocuses"), nested ones included, with the walls of the
// facing that looks most nearly the focus's way. Visit() puts the level in each pose in turn,
// calls back, and leaves it at view 0, facing 0 with the camera back on its rig.
#include <functional>
#include <string>

#include "engine/math/Math.h"

namespace eng {
class Camera;
class Harness;
class Transform;
}  // namespace eng

namespace game {

class LevelBaseControl;

struct PlayerPose {
    int view = 0;
    int facing = 0;                      // 0..3, yaw facing*90
    eng::Transform* focus = nullptr;     // the close-up's focus point; null for the view itself
    eng::Camera* camera = nullptr;       // the level camera, standing in the pose
    std::string Name() const;            // "view 1 facing 2" or "close-up Level5/.../cameraFocus"
};

class PlayerPoses {
public:
    // Calls `fn` once per pose. Answers false (and logs) when the level has no camera or views.
    static bool Visit(eng::Harness& harness, LevelBaseControl& level, const std::function<void(const PlayerPose&)>& fn);

    // Screen sizes a player may have: the reference one, the widest and the narrowest we support.
    struct Size {
        int width, height;
    };
    static constexpr Size REFERENCE{1280, 720};
    static constexpr Size WIDEST{2340, 1080};
    static constexpr Size NARROWEST{1024, 768};
};

}  // namespace game
