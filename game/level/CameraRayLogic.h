#pragma once
// CameraRayLogic: turns a tap on the screen into a ray cast through its camera and hands the
// tapped object's InteractiveBase the tap. A tap is one touch that begins and ends on the same
// object within clickEffOff seconds. A tap that meets nothing interactive leaves a ripple
// (PlayCues); on the desktop the pointer is a hand over anything interactive.
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"

namespace game {

class CameraRayLogic : public eng::Component {
public:
    bool isNeedCheckUi = true;  // ignore touches over UI elements

    virtual void MouseInput();
    virtual void TouchInput();

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    void HoverCursor();
    // The object under a screen point, or null.
    eng::GameObject* Pick(eng::Vec2 screen) const;
    static bool IsOverUi(int fingerId);
    // The press and the release of one pointer: a release on the pressed object within
    // clickEffOff seconds is a tap.
    void PressAt(eng::Vec2 screen);
    void ReleaseAt(eng::Vec2 screen);

    eng::Ref<eng::Camera> curCamera;
    eng::Ref<eng::GameObject> curClickObj;
    float clickEffOff = 1;  // seconds
    float firstClickTime = 0;
    static constexpr float RIPPLE_TAP_SLOP = 12;  // pixels a tap may move and still be one
    eng::Vec2 pressPos{0};
    float pressTime = 0;
    bool pressed = false;
    eng::Vec2 lastHoverPos{-1};
    bool hoverDirty = true;
    bool hovering = false;
};

}  // namespace game
