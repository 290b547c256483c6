/*
 * Slides a block of one or two cells over a board run by the parent's MoveCubeLock. A tap only
 * asks the lock to change its selection; SetSelect paints the choice on the material, and Move
 * starts a tween towards a position worked out from the lock. The lock's moving flag stays up
 * during the slide. The cells in curMoveCubePos change only in OnMoveComplete, so until then
 * IsStandPos answers for the old place.
 */
#include "game/interactive/MoveCube.h"

#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/serialize/FieldIO.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "game/audio/AudioManager.h"
#include "game/interactive/MechSupport.h"
#include "game/interactive/MoveCubeLock.h"

namespace game {

namespace {
constexpr float MOVE_TIME = 0.3f;  // seconds per one-cell slide

void PlaySound(const char* name) {
    if (auto* audio = AudioManager::Instance()) audio->PlayVoice(name, AudioType::Variable, nullptr, false, ClipType::Sound);
}

// True for exactly one step along a row or column: (1,1) and (1,2) differ by 1, the diagonal pair
// (1,1) and (2,2) by 2, and a cell given twice by 0.
bool Neighbours(const MoveCubePos& a, const MoveCubePos& b) {
    return std::abs(a.Row - b.Row) + std::abs(a.col - b.col) == 1;
}
}  // namespace

void MoveCube::Awake() {
    eng::Transform* up = transform->parent();
    moveCubeLock = up ? up->gameObject->GetComponent<MoveCubeLock>() : nullptr;
    if (!moveCubeLock) eng::Log::Error("%s: no MoveCubeLock on the parent object", mech::Who(*this).c_str());

    bool cellsOk = curMoveCubePos.size() == 1 ||
                   (curMoveCubePos.size() == 2 && Neighbours(curMoveCubePos[0], curMoveCubePos[1]));
    if (!cellsOk)
        eng::Log::Error("%s: a block covers one cell or two neighbouring cells, not %zu; it will not move",
                        mech::Who(*this).c_str(), curMoveCubePos.size());

    eng::MeshRenderer* renderer = curRenderer.Get();
    // A renderer set in the scene wins; the search below the object is only the fallback.
    if (!renderer) renderer = gameObject->GetComponentInChildren<eng::MeshRenderer>();
    curRenderer = renderer;
    curMaterial = renderer ? renderer->material(0) : nullptr;
    if (curMaterial) {
        // The unselected look is saved here, before SetSelect can paint over it; until curMaterial
        // is set, SetSelect leaves the colours alone.
        originMaterialColor = curMaterial->color;
        originEmissive = curMaterial->emissive;
    } else {
        eng::Log::Error("%s: no renderer with a material to show the selection", mech::Who(*this).c_str());
    }
}

// The completion callback captures this, so the tween must not run on after the block is gone.
void MoveCube::OnDestroy() {
    if (moveTween) moveTween->Kill();
    moveTween.reset();
}

bool MoveCube::InteractiveLogic() {
    PlaySound(AudioManager::BUTTON);
    MoveCubeLock* lock = moveCubeLock.Get();
    if (!lock) {
        eng::Log::Error("%s: tapped without a board", mech::Who(*this).c_str());
        return false;
    }
    // Tapping the selected block passes null, which asks the lock to clear the selection; tapping
    // another block asks for that one instead.
    lock->SetSelectCube(lock->curSelectCube.Get() == this ? nullptr : this);
    return false;
}

void MoveCube::SetSelect(bool isSelect) {
    isSelected = isSelect;
    if (!curMaterial || !curRenderer) return;
    curMaterial->color = isSelect ? selectColor : originMaterialColor;
    // Brighter as well as recoloured, so the selection reads without telling hues apart.
    eng::Color glow = originEmissive;
    // Built from the saved glow, not the present one, so selecting twice does not brighten twice.
    // Alpha stays as it was.
    if (isSelect) glow = eng::Color(originEmissive.r + selectGlow, originEmissive.g + selectGlow,
                                    originEmissive.b + selectGlow, originEmissive.a);
    curMaterial->emissive = glow;
}

bool MoveCube::IsStandPos(int row, int col) const {
    for (const MoveCubePos& pos : curMoveCubePos)
        if (pos.Row == row && pos.col == col) return true;
    return false;
}

// Does not test whether the way is free, so the caller has to settle that before starting a slide.
void MoveCube::Move(MoveCubeDirEnum moveDir) {
    MoveCubeLock* lock = moveCubeLock.Get();
    if (!lock) return;
    // An empty list would also make the average below divide by zero.
    if (curMoveCubePos.empty() || curMoveCubePos.size() > 2) {
        eng::Log::Error("%s: cannot slide a block of %zu cells", mech::Who(*this).c_str(), curMoveCubePos.size());
        return;
    }
    eng::Vec3 target{0};
    // The target is the mean of the positions the lock gives for the cells: if two cells go to x =
    // 1 and x = 2, the block goes to x = 1.5. A single cell gives its own new position.
    for (const MoveCubePos& pos : curMoveCubePos) target += lock->GetPosByDir(pos.Row, pos.col, moveDir);
    target /= static_cast<float>(curMoveCubePos.size());

    lock->SetIsMoving(true);
    PlaySound(AudioManager::MOVE);
    if (moveTween) moveTween->Kill();
    moveTween = eng::tween::DOMove(transform, target, MOVE_TIME);
    moveTween->SetLink(this);
    moveTween->OnComplete([this, moveDir] { OnMoveComplete(moveDir); });
}

void MoveCube::OnMoveComplete(MoveCubeDirEnum moveDir) {
    moveTween.reset();
    MoveCubeLock* lock = moveCubeLock.Get();
    if (!lock) return;
    lock->SetIsMoving(false);
    // The new cells must be stored before the finish test, which would otherwise look at the place
    // the block has just left. Only a one-cell block can finish the puzzle here; a two-cell block
    // is not compared with endPos.
    curMoveCubePos = lock->GetMovePosByDir(curMoveCubePos, moveDir);
    if (curMoveCubePos.size() == 1 && curMoveCubePos[0] == endPos) lock->SetFinish();
}

ENG_REGISTER_COMPONENT(MoveCube, InteractiveBase, ENG_FIELD(MoveCube, curMoveCubePos), ENG_FIELD(MoveCube, curRenderer),
                       ENG_FIELD(MoveCube, selectColor), ENG_FIELD(MoveCube, endPos),
                       ENG_FIELD(MoveCube, selectGlow));

}  // namespace game
