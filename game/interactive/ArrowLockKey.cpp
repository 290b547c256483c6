/*
 * Turns a click on a direction button into a press on the parent's ArrowLock, with a sound and a
 * short flash and dip. Awake records the resting colour and scale; InteractiveLogic animates away
 * from the current values and back to those.
 */
#include "game/interactive/ArrowLockKey.h"

#include "engine/base/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/serialize/FieldIO.h"
#include "engine/tween/MaterialTweens.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "game/audio/AudioManager.h"
#include "game/core/TweenTools.h"
#include "game/interactive/MechSupport.h"

namespace game {

namespace {
constexpr float FLASH_SECONDS = 0.1f;
constexpr float PRESS_SCALE = 0.8f;
const eng::Color FLASH_RED{1, 0, 0, 1};
}  // namespace

void ArrowLockKey::Awake() {
    eng::Transform* up = transform->parent();
    arrowLock = up ? up->gameObject->GetComponent<ArrowLock>() : nullptr;
    if (!arrowLock) eng::Log::Error("%s: no ArrowLock on the parent object", mech::Who(*this).c_str());
    eng::MeshRenderer* renderer = gameObject->GetComponent<eng::MeshRenderer>();
    renderer_ = renderer;
    curMaterial = renderer ? renderer->material() : nullptr;
    if (curMaterial)
        oringinColor = curMaterial->color;
    else
        eng::Log::Error("%s: no renderer material to flash", mech::Who(*this).c_str());
    // Read once at rest; taking it at each press would let a press in mid-dip make the smaller
    // size permanent.
    originScale_ = transform->localScale();
}

bool ArrowLockKey::InteractiveLogic() {
    if (auto* audio = AudioManager::Instance())
        audio->PlayVoice(AudioManager::BUTTON, AudioType::Variable, nullptr, true, ClipType::Sound);
    // Runs ahead of the renderer check below, so a button that cannot flash still enters its
    // direction.
    if (ArrowLock* lock = arrowLock.Get()) lock->InputDir(curDir);
    // Two running sequences would both write the colour and scale, so the earlier one is ended
    // first.
    if (colorTween && colorTween->IsActive()) colorTween->Kill();
    eng::MeshRenderer* renderer = renderer_.Get();
    if (!renderer || !curMaterial) return false;
    auto* tools = TweenTools::Instance();
    auto seq = tools->AppendTweenSequence({eng::tween::DOColor(curMaterial, renderer, FLASH_RED, FLASH_SECONDS),
                                           eng::tween::DOColor(curMaterial, renderer, oringinColor, FLASH_SECONDS)});
    // The button also dips in and back, so the press reads without the red.
    seq->Insert(0, eng::tween::DOScale(transform, originScale_ * PRESS_SCALE, FLASH_SECONDS));
    // Dip and return run beside the two colour steps: a scale of 1 falls to 0.8 by 0.1 s and is
    // back at 1 by 0.2 s.
    seq->Insert(FLASH_SECONDS, eng::tween::DOScale(transform, originScale_, FLASH_SECONDS));
    seq->SetLink(this);
    colorTween = seq;
    return false;
}

ENG_REGISTER_COMPONENT(ArrowLockKey, InteractiveBase, ENG_FIELD(ArrowLockKey, curDir));

}  // namespace game
