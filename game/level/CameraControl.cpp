/*
 * Drives the camera rig from swipes, pinches, the mouse wheel and Escape. Update first lets Escape
 * leave a close-up, then reads the other input only while the view is at rest. Swipes end in
 * RotateCamera, pinch and wheel in MoveZoom, which measures from the rest position stored by
 * SetPosData; until that has set a range, zooming in does nothing. Close-ups are entries on
 * curMoveStack: a push flies the camera in, a pop flies it to the entry beneath or home. Flights
 * and sideways slides share one tween, while turns have their own.
 */
#include "game/level/CameraControl.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/serialize/FieldIO.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweening.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/EventSystem.h"
#include "game/core/EventDispatcher.h"
#include "game/core/TweenTools.h"
#include "game/level/InteractiveBase.h"
#include "game/level/LevelBaseControl.h"
#include "game/level/LevelManager.h"
#include "game/level/RoomControl.h"
#include "game/ui/PanelShortcuts.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {
// Swipes and pinches are measured against one frame at 60 frames a second, so that the same
// hand movement turns and zooms alike at any frame rate.
constexpr float REFERENCE_STEP = 1.0f / 60.0f;
// Frame steps outside this range (a stall, a very fast display) are taken as its ends.
constexpr float MIN_STEP = 1.0f / 240.0f, MAX_STEP = 0.1f;
// A 20 pixel move in a frame of 1/30 second counts as 10 in CheckSwipe. The clamp keeps that
// factor between 1/6 and 4, so a stall cannot shrink a swipe to nothing.
float FrameStep() { return std::clamp(eng::Time::unscaledDeltaTime(), MIN_STEP, MAX_STEP); }
}  // namespace

void CameraControl::Awake() {
    if (eng::Transform* cam = transform->Find("controlZoom/Main Camera")) _camera = cam->GetComponent<eng::Camera>();
    if (!_camera) eng::Log::Error("%s: the camera rig has no \"controlZoom/Main Camera\" camera", transform->GetPath().c_str());
    // The factor is a whole number: with referWidth 720, a screen 1080 wide gives 1 and one 1440
    // wide gives 2. A referWidth of 0 or less falls back to 720 and so avoids a division by zero.
    int k = eng::Screen::width() / (referWidth > 0 ? referWidth : 720);
    touchConsoleRotateXOff *= static_cast<float>(k);
    mouseConsoleRotateXOff *= static_cast<float>(k);
    zoomRoot = transform->Find("controlZoom");
}

void CameraControl::Start() {
    if (LevelManager* m = LevelManager::Instance()) curLevelControl = m->GetCurLevelControl();
}

void CameraControl::OnDestroy() {
    if (EventDispatcher* d = EventDispatcher::Instance()) d->RemoveEventListenerAll(EventNameList::CameraResetPosEvent);
    StopCurTween();
    if (rotateTween) rotateTween->Kill();
}

bool CameraControl::IsMovingCamera() const { return curCameraMoveTween && curCameraMoveTween->IsPlaying(); }

// Flights, returns and slides all store their tween in curCameraMoveTween, so the running one must
// end here before another starts, or two would move the camera at once.
void CameraControl::StopCurTween() {
    if (curCameraMoveTween) curCameraMoveTween->Kill();
    curCameraMoveTween.reset();
}

bool CameraControl::CanStepBack() const { return !curMoveStack.empty() || steppedBackFrame == eng::Time::frameCount(); }

void CameraControl::Update() {
    // Desktop: Escape steps back out of a close-up, like the HUD's back button, unless a panel
    // lies over the HUD (the menus close that one first).
    if (eng::Input::GetKeyDown(eng::Key::Escape) && !curMoveStack.empty() && !PanelShortcuts::EscapeTakenThisFrame()) {
        UIManager* ui = UIManager::Instance();
        auto top = ui ? ui->PeekUi() : nullptr;
        if (!top || top->type == UIType::GamePanel) {
            // Noted before the pop, so that whatever the pop triggers still gets true from
            // CanStepBack even when the last entry is already gone.
            steppedBackFrame = eng::Time::frameCount();
            PopMoveStack();
        }
    }
    if (isRotateCamera || !curMoveStack.empty() || IsMovingCamera()) return;
    CheckSwipe();
    CheckPinch();
    CheckWheel();
}

void CameraControl::CheckSwipe() {
    int count = eng::Input::touchCount();
    if (count != 1 || isRotateCamera) {
        if (count == 0) isEffectRotate = false;
        return;
    }
    eng::Touch t = eng::Input::GetTouch(0);
    if (eng::EventSystem::IsPointerOverGameObject(t.fingerId) || isEffectRotate) return;
    // The move of this frame as it would be in a 60th of a second: the threshold is a speed.
    float dx = t.deltaPosition.x * (REFERENCE_STEP / FrameStep());
    // A move right at the threshold turns, whatever the rounding of the frame step.
    if (std::fabs(dx) < touchConsoleRotateXOff - 1e-3f) return;
    RotateCamera(dx);
    // Holds until CheckSwipe runs with no finger down, so one long swipe turns the view by a
    // single step.
    isEffectRotate = true;
}

void CameraControl::RotateCamera(float xSpeed) {
    // Only the sign of xSpeed matters, not its size. From 270 a positive swipe gives 360, which
    // fmod brings back to 0.
    curRoateY = std::fmod(xSpeed > 0 ? curRoateY + 90 : curRoateY - 90, 360.0f);
    if (curRoateY == 0) curRoateY = 0;  // no negative zero
    isRotateCamera = true;
    // ChangeWall runs once curRoateY has its new value but before the turn starts; views that are
    // not a RoomControl are passed over.
    if (LevelBaseControl* level = curLevelControl.Get())
        if (auto* view = level->GetCurLevelObj())
            if (auto* room = dynamic_cast<RoomControl*>(view)) room->ChangeWall();
    // This method does not test isRotateCamera itself, so a direct call in mid-turn replaces the
    // running turn: two quick positive calls from 0 end at 180.
    if (rotateTween) rotateTween->Kill();
    rotateTween = eng::tween::DORotate(transform, eng::Vec3(0, curRoateY, 0), 1.0f);
    eng::Ref<CameraControl> self(this);
    rotateTween->SetLink(this).OnComplete([self] {
        if (self) self->isRotateCamera = false;
    });
}

void CameraControl::CheckPinch() {
    if (eng::Input::touchCount() != 2) {
        // Forgets the old width, so the first frame of the next pinch only stores one and the zoom
        // does not jump.
        lastFingerDis = NO_PINCH;
        return;
    }
    eng::Touch a = eng::Input::GetTouch(0), b = eng::Input::GetTouch(1);
    // A trackpad pinch arrives as a synthetic one; over a panel it is the panel's.
    if (a.synthetic && eng::EventSystem::IsPointerOverGameObject(a.fingerId)) {
        lastFingerDis = NO_PINCH;
        return;
    }
    // Only the horizontal gap counts: fingers at x 100 and 300, then at 90 and 320, give widths
    // 200 and 230, so ZoomCamera gets 30.
    float w = std::fabs(a.position.x - b.position.x);
    if (lastFingerDis != NO_PINCH && w != lastFingerDis) ZoomCamera(w - lastFingerDis);
    lastFingerDis = w;
}

void CameraControl::CheckWheel() {
    float notches = eng::Input::mouseScrollDelta().y;
    // Over a panel the wheel scrolls the panel instead.
    if (notches == 0 || eng::EventSystem::IsPointerOverGameObject(-1)) return;
    // With a range of 4 and a step of 0.125, one notch moves 0.5.
    MoveZoom(notches * wheelZoomStep * zoomCameraMaxDis);
}

void CameraControl::ZoomCamera(float changeDis) {
    // changeDis is a distance and not a speed, so the fixed step keeps a pinch's total zoom the
    // same at any frame rate. With a range of 6, a speed of 0.01 and 30 pixels, the move is 0.03.
    MoveZoom(zoomCameraMaxDis * zoomCameraSpeed_finger * changeDis * REFERENCE_STEP);
}

void CameraControl::MoveZoom(float distance) {
    eng::Transform* zr = zoomRoot.Get();
    if (!zr || distance == 0) return;
    eng::Vec3 offset = zr->localPosition() - zoomRootOriginPos;
    float d = glm::length(offset);
    if (distance > 0) {
        if (d >= zoomCameraMaxDis) return;
        // Cut to what is left of the range: at 3.5 of 4, a distance of 2 moves only 0.5.
        float step = std::min(distance, zoomCameraMaxDis - d);
        zr->SetPosition(zr->position() + zr->forward() * step);
    } else {
        if (offset.y > 0) {
            zr->SetLocalPosition(zoomRootOriginPos);
            return;
        }
        if (zr->localPosition() == zoomRootOriginPos) return;
        // Never behind the rest position, whichever way the view looks.
        if (-distance >= d) {
            // At 0.3 from rest, a distance of -0.5 would overshoot by 0.2, so the root is put
            // exactly on the rest position.
            zr->SetLocalPosition(zoomRootOriginPos);
            return;
        }
        zr->SetPosition(zr->position() + zr->forward() * distance);
        if ((zr->localPosition() - zoomRootOriginPos).y > 0) zr->SetLocalPosition(zoomRootOriginPos);
    }
}

// Places the rig for a view and makes zoomPos the rest position for MoveZoom. Without zoomPos the
// old rest position stays, though the range still changes; a range of 0 rules out zooming in.
void CameraControl::SetPosData(eng::Transform* rotatePos, eng::Transform* zoomPos, float zoomMaxDis) {
    if (rotatePos) transform->SetPosition(rotatePos->position());
    if (eng::Transform* zr = zoomRoot.Get(); zr && zoomPos) {
        zr->SetLocalPosition(zoomPos->localPosition());
        zr->SetLocalRotation(zoomPos->localRotation());
        zoomRootOriginPos = zoomPos->localPosition();
    }
    zoomCameraMaxDis = zoomMaxDis;
}

// Callers must run StopCurTween first, since the old tween is overwritten here without being
// killed. Without a camera or a target nothing moves.
void CameraControl::FlyTo(eng::Transform* target, float moveTime) {
    eng::Camera* cam = _camera.Get();
    if (!cam || !target) return;
    eng::Transform* ct = cam->transform;
    auto move = eng::tween::DOMove(ct, target->position(), moveTime);
    auto turn = eng::tween::DORotate(ct, target->eulerAngles(), moveTime);
    curCameraMoveTween = TweenTools::Instance()->InsertTweenSequence(0, {move, turn});
    if (curCameraMoveTween) curCameraMoveTween->SetLink(this);
}

bool CameraControl::PushMoveStack(std::shared_ptr<CameraMoveStack> moveStack) {
    if (!moveStack || isRotateCamera) return false;
    if (!curMoveStack.empty()) {
        InteractiveBase* top = curMoveStack.back()->curInteractObj.Get();
        InteractiveBase* asking = moveStack->curInteractObj.Get();
        InteractiveBase* askingParent = asking ? asking->parentInteractive.Get() : nullptr;
        // A close-up may only lead to one nested in it: the new entry's object must have the top
        // entry's object as its parentInteractive. Two nulls also match.
        if (top != askingParent) return false;
    }
    StopCurTween();
    FlyTo(moveStack->targetPos.Get(), moveStack->moveTime);
    // Moved from only after FlyTo has read the entry, and pushed before the event so that
    // listeners find the new stack.
    curMoveStack.push_back(std::move(moveStack));
    EventDispatcher::Instance()->InvokeEvent(EventNameList::RefreshBackCameraBtn);
    return true;
}

void CameraControl::PopMoveStack() {
    if (curMoveStack.empty()) return;
    std::shared_ptr<CameraMoveStack> top = curMoveStack.back();
    // Removed before its action runs, so the action already sees the shorter stack; the local
    // shared_ptr keeps the entry alive meanwhile.
    curMoveStack.pop_back();
    float time = top->moveTime;
    top->PopStack(gameObject);
    StopCurTween();
    if (!curMoveStack.empty()) {
        // The way back takes the time of the close-up being left, not that of the one beneath.
        FlyTo(curMoveStack.back()->targetPos.Get(), time);
    } else if (eng::Camera* cam = _camera.Get()) {
        eng::Transform* ct = cam->transform;
        auto seq = eng::tween::Sequence();
        seq->Join(eng::tween::DOLocalMove(ct, eng::Vec3(0), time));
        seq->Join(eng::tween::DOLocalRotate(ct, eng::Vec3(0), time));
        // Sent when the camera has arrived home in the zoom root; a return to an outer close-up
        // does not send it.
        seq->SetLink(this).OnComplete([] { EventDispatcher::Instance()->InvokeEvent(EventNameList::CameraResetPosEvent); });
        curCameraMoveTween = seq;
    }
    EventDispatcher::Instance()->InvokeEvent(EventNameList::RefreshBackCameraBtn);
}

void CameraControl::DoMoveEff(CameraMoveEff eff) {
    if (eff == CameraMoveEff::None) return;
    eng::Camera* cam = _camera.Get();
    if (!cam) return;
    StopCurTween();
    // LeftToRight starts 3 units to the left and slides right to the centre; the other effect
    // mirrors it.
    cam->transform->SetLocalPosition(eng::Vec3(eff == CameraMoveEff::LeftToRight ? -3.0f : 3.0f, 0, 0));
    curCameraMoveTween = eng::tween::DOLocalMove(cam->transform, eng::Vec3(0), 1.0f);
    curCameraMoveTween->SetLink(this);
}

}  // namespace game

using game::CameraControl;
ENG_REGISTER_COMPONENT(CameraControl, ENG_NO_BASE, ENG_FIELD(CameraControl, curRoateY),
                       ENG_FIELD(CameraControl, mouseConsoleRotateXOff), ENG_FIELD(CameraControl, touchConsoleRotateXOff),
                       ENG_FIELD(CameraControl, referWidth), ENG_FIELD(CameraControl, zoomCameraSpeed_finger),
                       ENG_FIELD(CameraControl, zoomCameraSpeed_pc), ENG_FIELD(CameraControl, wheelZoomStep));
