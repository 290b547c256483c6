/*
 * Moves one wall between its place in the scene and a raised one, either at once or with a tween.
 * Awake records the resting position and the rise that the other methods work from, so it has to
 * run first. The four moving methods share moveTween and kill the running tween before they set a
 * new state.
 */
#include "game/level/WallControl.h"

#include "engine/scene/GameObject.h"
#include "engine/serialize/FieldIO.h"
#include "engine/tween/Tweening.h"

namespace game {

void WallControl::Awake() {
    originLocalPos = transform->localPosition();
    // With a resting y of 2, a moveYDisNew of 0 gives a raised y of 27, and 10 gives 12.
    if (moveYDisNew != 0) moveYDis = moveYDisNew;
    upTargetY = originLocalPos.y + moveYDis;
}

void WallControl::OnDestroy() {
    if (moveTween) moveTween->Kill();
}

void WallControl::SetDownPos() {
    if (moveTween) moveTween->Kill();
    transform->SetLocalPosition(originLocalPos);
    gameObject->SetActive(true);
}

void WallControl::SetUpPos() {
    if (moveTween) moveTween->Kill();
    transform->SetLocalPosition(originLocalPos + eng::Vec3(0, moveYDis, 0));
    gameObject->SetActive(false);
}

void WallControl::MoveDown() {
    // MoveUp and SetUpPos leave the wall inactive, so it has to be switched on first to be seen
    // coming down.
    gameObject->SetActive(true);
    if (moveTween) moveTween->Kill();
    moveTween = eng::tween::DOLocalMoveY(transform, originLocalPos.y, 0.5f);
}

void WallControl::MoveUp() {
    if (moveTween) moveTween->Kill();
    moveTween = eng::tween::DOLocalMoveY(transform, upTargetY, 0.5f);
    // The wall is hidden only at the end, so its rise stays visible. The callback holds a
    // reference it can test, in case the wall is gone by then.
    eng::Ref<WallControl> self(this);
    moveTween->OnComplete([self] {
        if (self) self->gameObject->SetActive(false);
    });
}

}  // namespace game

using game::WallControl;
ENG_REGISTER_COMPONENT(WallControl, ENG_NO_BASE, ENG_FIELD(WallControl, moveYDisNew));
