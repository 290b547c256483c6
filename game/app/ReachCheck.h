#pragma once
// ReachCheck: nothing a level holds inside something closed can be tapped through it.
//
// Inside, decided from the scene: an object that answers taps (an InteractiveBase with a collider)
// is inside a closer (a MoveObj or RotateObj in its authored position, or a shut Gate) when it is
// below the closer (a drawer's contents), or when it lies within the closer's face and behind it,
// within the piece of furniture the closer belongs to (under a lid or the water, behind a door).
// From every pose the player can have (PlayerPoses), a fan of rays through the screen (a grid
// over the object's projected bounds, on the screen of 1280x720, the widest and the narrowest
// size) must never meet the object first. An object may say why it is reachable after all
// (ContentNote.reachInside).
#include <string>
#include <vector>

#include "game/app/ContentCheck.h"

namespace eng {
class Camera;
class GameObject;
class Harness;
}  // namespace eng

namespace game {

class LevelBaseControl;

class ReachCheck {
public:
    struct Inside {
        eng::GameObject* object;
        eng::GameObject* container;
    };
    // What the running level holds inside what, in scene order.
    static std::vector<Inside> FindInside();
    // The errors: "<file>: <object>: level N: can be tapped through the closed <container> from
    // <pose> at WxH (x, y)", one per object and container.
    static std::vector<ContentError> Check(eng::Harness& harness, LevelBaseControl& level, const std::string& file);
    // One pose: the objects of `inside` that a ray through `camera`'s screen meets first, each
    // with the reason ("can be tapped through the closed ... from <pose> at WxH (x, y)").
    struct Reached {
        Inside inside;
        std::string reason;
    };
    static std::vector<Reached> FromCamera(eng::Camera& camera, const std::vector<Inside>& inside, const std::string& pose);

    static constexpr int GRID = 7;  // rays per side of an object's projected bounds
};

}  // namespace game
