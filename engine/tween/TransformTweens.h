#pragma once
// Tweens of transforms, named as the game uses them. Each moves from the value the transform
// has when the tween starts; the default ease is OutQuad. A null transform logs an error and
// answers a tween that is already killed (never a null handle).
#include <memory>

#include "engine/math/Math.h"
#include "engine/tween/Tween.h"

namespace eng {

class Transform;
class Sequence;

namespace tween {

std::shared_ptr<Tween> DOMove(Transform* t, Vec3 to, float duration);
std::shared_ptr<Tween> DOMoveX(Transform* t, float to, float duration);
std::shared_ptr<Tween> DOMoveY(Transform* t, float to, float duration);
std::shared_ptr<Tween> DOMoveZ(Transform* t, float to, float duration);
std::shared_ptr<Tween> DOLocalMove(Transform* t, Vec3 to, float duration);
std::shared_ptr<Tween> DOLocalMoveX(Transform* t, float to, float duration);
std::shared_ptr<Tween> DOLocalMoveY(Transform* t, float to, float duration);
std::shared_ptr<Tween> DOLocalMoveZ(Transform* t, float to, float duration);

// To Euler angles (degrees, Z then X then Y), slerping the shorter way; a half turn always
// takes the same side.
std::shared_ptr<Tween> DORotate(Transform* t, Vec3 eulerDegrees, float duration);
std::shared_ptr<Tween> DOLocalRotate(Transform* t, Vec3 eulerDegrees, float duration);
std::shared_ptr<Tween> DORotateQuaternion(Transform* t, Quat to, float duration);
std::shared_ptr<Tween> DOLocalRotateQuaternion(Transform* t, Quat to, float duration);

// Local scale.
std::shared_ptr<Tween> DOScale(Transform* t, Vec3 to, float duration);
std::shared_ptr<Tween> DOScale(Transform* t, float uniform, float duration);

// Shakes the local position about where it was and ends there: `vibrato` shakes a second,
// fading out; Linear ease.
std::shared_ptr<Tween> DOShakePosition(Transform* t, float duration, Vec3 strength, int vibrato = 10);
std::shared_ptr<Tween> DOShakePosition(Transform* t, float duration, float strength = 1, int vibrato = 10);
// Pushes the local scale by `punch` and springs back to where it was: `vibrato` half swings
// over the duration, the swings below the start scaled by `elasticity` (0..1); Linear ease.
std::shared_ptr<Tween> DOPunchScale(Transform* t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);

// An empty sequence, registered and playing (see Sequence.h).
std::shared_ptr<eng::Sequence> Sequence();

}  // namespace tween
}  // namespace eng
