/*
 * Handles taps on one tile and shows whether it is picked up. The first tap stores the tile in the
 * parent lock's curSelectKey, a second tap on it puts it down, and a tap on another tile asks the
 * lock to swap the two. DoMovePos only prepares a tile's movement; the lock's ChangeKey joins the
 * two tweens and acts when they end.
 */
#include "game/interactive/MoveLockKey.h"

#include "engine/base/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/serialize/FieldIO.h"
#include "engine/tween/TransformTweens.h"
#include "game/audio/AudioManager.h"
#include "game/interactive/MechSupport.h"
#include "game/interactive/MoveLock.h"

namespace game {

namespace {
constexpr float MOVE_SECONDS = 0.5f;
constexpr float SELECT_SCALE = 1.15f;
}  // namespace

void MoveLockKey::Awake() {
    eng::Transform* up = transform->parent();
    moveLock = up ? up->gameObject->GetComponent<MoveLock>() : nullptr;
    if (!moveLock) eng::Log::Error("%s: no MoveLock on the parent object", mech::Who(*this).c_str());
    eng::MeshRenderer* renderer = gameObject->GetComponent<eng::MeshRenderer>();
    renderer_ = renderer;
    curMaterial = renderer ? renderer->material() : nullptr;
    if (curMaterial)
        originColor = curMaterial->color;
    else
        eng::Log::Error("%s: no renderer material to mark the pick", mech::Who(*this).c_str());
    originScale_ = transform->localScale();
}

bool MoveLockKey::InteractiveLogic() {
    MoveLock* lock = moveLock.Get();
    // Taps are dropped during a swap because curPosIndex already names the new slots, and the lock
    // clears the pick when the tweens end.
    if (!lock || lock->isCorrect || lock->IsPlayingTween()) return false;
    MoveLockKey* picked = lock->curSelectKey.Get();
    if (!picked) {
        lock->curSelectKey = this;
        SetSelect(true);
    } else if (picked == this) {
        lock->curSelectKey = nullptr;
        SetSelect(false);
    } else {
        if (auto* audio = AudioManager::Instance())
            audio->PlayVoice(AudioManager::MOVE, AudioType::Variable, nullptr, true, ClipType::Sound);
        lock->ChangeKey(this);
    }
    return false;
}

// Both looks come from the values saved in Awake, so repeated calls do not add up: a scale of 2
// becomes 2.3, and deselecting gives 2 again.
void MoveLockKey::SetSelect(bool isSelect) {
    if (renderer_ && curMaterial) curMaterial->color = isSelect ? eng::Color(1, 0, 0, 1) : originColor;
    // A picked-up tile also stands larger, which does not rest on colour alone.
    transform->SetLocalScale(isSelect ? originScale_ * SELECT_SCALE : originScale_);
}

// The index changes now and the position later, so a caller that needs the old index must read it
// first. The slot's position is sampled once, here. Without a slot the index still changes, but
// the tween is given no transform to move.
std::shared_ptr<eng::Tween> MoveLockKey::DoMovePos(eng::Transform* pos, int index) {
    curPosIndex = index;
    if (!pos) eng::Log::Error("%s: no slot to move to", mech::Who(*this).c_str());
    return eng::tween::DOMove(pos ? transform : nullptr, pos ? pos->position() : eng::Vec3(0), MOVE_SECONDS);
}

ENG_REGISTER_COMPONENT(MoveLockKey, InteractiveBase, ENG_FIELD(MoveLockKey, curPosIndex));

}  // namespace game
