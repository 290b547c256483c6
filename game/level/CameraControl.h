#pragma once
// CameraControl: the level's camera rig. The root stands on the current view's anchor and turns
// in 90-degree steps; "controlZoom" is the zoom root that slides along its forward axis;
// "controlZoom/Main Camera" flies in to details along the move stack and slides sideways on
// view changes. Turning and zooming are off while anything is on the move stack or moving.
#include <limits>
#include <memory>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "game/level/CameraMoveEff.h"
#include "game/level/CameraMoveStack.h"

namespace eng {
class Tween;
}

namespace game {

class LevelBaseControl;

class CameraControl : public eng::Component {
public:
    eng::Ref<eng::Camera> _camera;
    float curRoateY = 0;                    // degrees; steps of 90 within (-360, 360)
    float mouseConsoleRotateXOff = 10;      // pixels; scaled by the screen width at creation
    float touchConsoleRotateXOff = 10;      // pixels; smallest one-frame swipe that turns the view
    bool isRotateCamera = false;            // a turn is running
    int referWidth = 720;                   // reference screen width for the thresholds
    float zoomCameraSpeed_finger = 0.01f;   // zoom factor per pixel of pinch (per 60th of a second)
    float zoomCameraSpeed_pc = 0;           // not used
    float wheelZoomStep = 0.125f;           // share of the view's zoom range per wheel notch
    std::vector<std::shared_ptr<CameraMoveStack>> curMoveStack;  // top is back()

    void SetPosData(eng::Transform* rotatePos, eng::Transform* zoomPos, float zoomMaxDis);
    bool PushMoveStack(std::shared_ptr<CameraMoveStack> moveStack);
    void PopMoveStack();
    void DoMoveEff(CameraMoveEff cameraMoveEff);
    bool IsMovingCamera() const;
    void RotateCamera(float xSpeed);
    void ZoomCamera(float changeDis);
    // Desktop: true when Escape belongs to the camera — there is a close-up to step back out of,
    // or Escape already stepped back this frame (so the menus do not also act on it).
    bool CanStepBack() const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void CheckSwipe();
    void CheckPinch();
    void CheckWheel();
    // Slides the zoom root along its forward axis, between the rest position and the limit.
    void MoveZoom(float distance);
    void FlyTo(eng::Transform* target, float moveTime);
    void StopCurTween();

    eng::Ref<LevelBaseControl> curLevelControl;
    bool isEffectRotate = false;
    eng::Ref<eng::Transform> zoomRoot;
    eng::Vec3 zoomRootOriginPos{0};
    float zoomCameraMaxDis = 0;
    static constexpr float NO_PINCH = std::numeric_limits<float>::lowest();
    float lastFingerDis = NO_PINCH;
    std::shared_ptr<eng::Tween> curCameraMoveTween;
    std::shared_ptr<eng::Tween> rotateTween;
    uint64_t steppedBackFrame = 0;  // frame in which Escape popped the move stack
};

}  // namespace game
