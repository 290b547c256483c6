/*
 * Turns a tap on an arrow into a short visual cue and a move request to the board. Awake finds the
 * board and records the resting colour and scale. A tap then plays a click, restarts the flash and
 * passes the arrow to MoveCubeLock::InputDir, which reads curDir. The cue does not depend on the
 * board's answer, so the arrow flashes even when the press is ignored.
 */
#include "game/interactive/MoveCubeDir.h"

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
#include "engine/tween/Tween.h"
#include "game/audio/AudioManager.h"
#include "game/core/TweenTools.h"
#include "game/interactive/MechSupport.h"
#include "game/interactive/MoveCubeLock.h"

namespace game {

namespace {
constexpr float FLASH_HALF_TIME = 0.1f;   // seconds to red, and again back
constexpr float PRESS_SCALE = 0.85f;      // the arrow dips while it flashes: a cue beyond colour
}  // namespace

// The board must be on the direct parent. A missing board or material is logged, and the other
// half of the button still works.
void MoveCubeDir::Awake() {
    eng::Transform* up = transform->parent();
    moveCubeLock = up ? up->gameObject->GetComponent<MoveCubeLock>() : nullptr;
    if (!moveCubeLock) eng::Log::Error("%s: no MoveCubeLock on the parent object", mech::Who(*this).c_str());
    eng::MeshRenderer* renderer = gameObject->GetComponentInChildren<eng::MeshRenderer>();
    curRenderer = renderer;
    curMaterial = renderer ? renderer->material(0) : nullptr;
    if (curMaterial)
        oringinColor = curMaterial->color;
    else
        eng::Log::Error("%s: no renderer with a material to flash", mech::Who(*this).c_str());
    originScale = transform->localScale();
}

void MoveCubeDir::OnDestroy() {
    if (colorTween) colorTween->Kill();
    colorTween.reset();
}

bool MoveCubeDir::InteractiveLogic() {
    if (auto* audio = AudioManager::Instance())
        audio->PlayVoice(AudioManager::BUTTON, AudioType::Variable, nullptr, false, ClipType::Sound);

    // Stops a flash still running, so that two tweens do not write the same colour and scale. Both
    // new sequences end at the values stored in Awake, so quick taps do not shift the resting
    // look.
    if (colorTween && colorTween->IsActive()) colorTween->Kill();
    colorTween.reset();
    if (curMaterial && curRenderer) {
        eng::MeshRenderer* owner = curRenderer.Get();
        std::shared_ptr<eng::Sequence> flash = TweenTools::Instance()->AppendTweenSequence(
            {eng::tween::DOColor(curMaterial, owner, eng::Color(1, 0, 0, 1), FLASH_HALF_TIME),
             eng::tween::DOColor(curMaterial, owner, oringinColor, FLASH_HALF_TIME)});
        auto press = TweenTools::Instance()->AppendTweenSequence(
            {eng::tween::DOScale(transform, originScale * PRESS_SCALE, FLASH_HALF_TIME),
             eng::tween::DOScale(transform, originScale, FLASH_HALF_TIME)});
        // Inserting at 0 runs the dip alongside the colour change, so the cue lasts 0.2 s (0.1 +
        // 0.1) instead of 0.4 s.
        flash->Insert(0, press);
        flash->SetLink(this);
        colorTween = flash;
    }

    if (MoveCubeLock* lock = moveCubeLock.Get())
        lock->InputDir(this);
    else
        eng::Log::Error("%s: pressed without a board", mech::Who(*this).c_str());
    return false;
}

ENG_REGISTER_COMPONENT(MoveCubeDir, InteractiveBase, ENG_FIELD(MoveCubeDir, curDir));

}  // namespace game
