#pragma once
// The tween library in one include: Tween, Sequence, the manager, transform and generic tweens.
#include "engine/tween/Ease.h"
#include "engine/tween/MaterialTweens.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/ValueTween.h"
