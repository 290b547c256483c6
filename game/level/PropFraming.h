#pragma once
// PropFraming: how the prop panel shows a model, whatever its real size: from the side its
// icon shows (the prop's best side, from the prop index the build writes), at a scale at
// which its outline fills a set part of the picture. A coin and a chainsaw both fill it.
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace eng {
class GameObject;
}

namespace game {

struct PropView {
    float yaw = 30;    // degrees about the model, 0 = straight at its front (-Z)
    float pitch = 22;  // degrees above it
    float roll = 0;    // degrees the picture turns (long thin things lie across it)
};

// What the rig's camera is: its distance from the pivot, its lens and its picture.
struct PropLens {
    float distance = 0.5f;  // metres, camera to pivot
    float fovY = 30;        // degrees, vertical
    float aspect = 16.0f / 9.0f;
};

class PropFraming {
public:
    // How much of the picture's height (or width) the outline may take, at most.
    static constexpr float FILL = 0.72f;

    // The prop's side from the prop index ("Models/Props/index"), by its model's name (the
    // prop table's spriteName); the icons' default side when the index does not list it.
    static PropView ViewOf(const std::string& name);
    // The rotation of the rig's pivot that puts its camera (on the pivot's -Z) on that side.
    static eng::Quat PivotRotation(const PropView& view);
    // The scale at which points around `centre` fill the picture at FILL in its tighter
    // direction, seen through the lens with the pivot turned by `pivot`. 0 without points.
    static float FitScale(const std::vector<eng::Vec3>& points, eng::Vec3 centre, const eng::Quat& pivot,
                          const PropLens& lens);
    // Every drawn vertex of the object and its children, in world space.
    static std::vector<eng::Vec3> WorldPoints(eng::GameObject* obj);
    // Scales `model` by FitScale and moves it so its box's centre is on `pivotPos`. False when
    // it draws nothing (left as it was).
    static bool Fit(eng::GameObject* model, eng::Vec3 pivotPos, const eng::Quat& pivot, const PropLens& lens);
    // The box's centre of points.
    static eng::Vec3 Centre(const std::vector<eng::Vec3>& points);
};

}  // namespace game
