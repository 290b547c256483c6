#pragma once
// TouYingObj: an object the player turns by dragging while its stand is focused, until its
// local rotation is within offAngle of (0, 0, 0); the projection then forms and the level is
// told "<name>_Unlock". Reads touches itself every frame.
#include "engine/base/Object.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace game {

class FocusParentObj;

class TouYingObj : public eng::Component {
public:
    eng::Ref<FocusParentObj> focusObj;  // three levels up, found at creation
    float mouseControlSpeed = 1;        // degrees per mouse-axis unit per second, set in the scene
    float touchControlSpeed = 1;        // degrees per pixel per second, set in the scene
    float offAngle = 5;                 // degrees of tolerance; the scene may override
    bool isCorrect = false;             // aligned; no longer reacts

    // Turns by Euler angles about the world axes, then tests the alignment.
    void RotateObj(float x, float y, float z);

protected:
    void Awake() override;
    void Update() override;

    void TouchInput();
    void MouseInput();  // the mouse variant; the frame step does not use it

private:
    eng::Vec2 lastMouse_{0};  // pointer position of the last MouseInput
};

}  // namespace game
