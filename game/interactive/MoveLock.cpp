/*
 * Swaps two tiles between slots and then checks whether the arrangement is the answer. MoveLockKey
 * takes the taps, sets curSelectKey and calls ChangeKey with the second tile; both tweens run
 * together, and CheckCorrect follows when they end. A tile's place is its curPosIndex, not its
 * position on screen. Tiles are matched to correctIndex by their order in curAllMoveLockKeys, so
 * reordering them in the scene changes the answer.
 */
#include "game/interactive/MoveLock.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/serialize/FieldIO.h"
#include "engine/tween/Sequence.h"
#include "game/core/TweenTools.h"
#include "game/interactive/MechSupport.h"
#include "game/interactive/MoveLockKey.h"
#include "game/level/LevelBaseControl.h"

namespace game {


void MoveLock::Awake() {
    curAllMoveLockKeys.clear();
    for (MoveLockKey* key : gameObject->GetComponentsInChildren<MoveLockKey>()) curAllMoveLockKeys.emplace_back(key);
    // CheckCorrect walks correctIndex and indexes the tiles with it, so a longer list would read
    // past the end. contentBroken_ stops it before that loop.
    if (correctIndex.size() > curAllMoveLockKeys.size()) {
        eng::Log::Error("%s: correctIndex has %zu entries for %zu tiles; the lock stays shut",
                        mech::Who(*this).c_str(), correctIndex.size(), curAllMoveLockKeys.size());
        contentBroken_ = true;
    }
    for (size_t i = 0; i < curAllPoses.size(); ++i)
        if (!curAllPoses[i]) eng::Log::Error("%s: slot %zu is missing", mech::Who(*this).c_str(), i);
}

eng::Transform* MoveLock::Slot(int index) const {
    if (index < 0 || index >= static_cast<int>(curAllPoses.size())) return nullptr;
    return curAllPoses[static_cast<size_t>(index)].Get();
}

void MoveLock::SelectKey(MoveLockKey* moveLockKey) { curSelectKey = moveLockKey; }

bool MoveLock::IsPlayingTween() const { return changeTween && changeTween->IsActive(); }

void MoveLock::ChangeKey(MoveLockKey* moveLockKey) {
    MoveLockKey* picked = curSelectKey.Get();
    if (!picked || !moveLockKey || moveLockKey == picked) return;
    // Both indexes are read before the tweens are built, because DoMovePos overwrites curPosIndex
    // at once. With the picked tile in slot 0 and the other in slot 2, they hold 2 and 0 before
    // either has moved.
    const int a = picked->curPosIndex;
    const int b = moveLockKey->curPosIndex;
    eng::Transform* slotA = Slot(a);
    eng::Transform* slotB = Slot(b);
    if (!slotA || !slotB) {
        eng::Log::Error("%s: no slot for index %d or %d; the tiles stay put", mech::Who(*this).c_str(), a, b);
        return;
    }
    if (changeTween && changeTween->IsActive()) changeTween->Kill();
    auto seq = TweenTools::Instance()->InsertTweenSequence(0, {picked->DoMovePos(slotB, b), moveLockKey->DoMovePos(slotA, a)});
    eng::Ref<MoveLockKey> pickedRef(picked);
    // The pick is kept until the tiles land. The reference covers a picked tile destroyed on the
    // way.
    seq->SetLink(this).OnComplete([this, pickedRef] {
        if (MoveLockKey* k = pickedRef.Get()) k->SetSelect(false);
        curSelectKey = nullptr;
        CheckCorrect();
    });
    changeTween = seq;
}

void MoveLock::CheckCorrect() {
    if (contentBroken_) return;
    // With correctIndex {2, 0, 1}, tile 0 must be in slot 2, tile 1 in slot 0 and tile 2 in slot
    // 1. Tiles past the end of the list are not compared.
    for (size_t i = 0; i < correctIndex.size(); ++i) {
        MoveLockKey* key = curAllMoveLockKeys[i].Get();
        if (!key || key->curPosIndex != correctIndex[i]) return;
    }
    eng::Log::Error("密码正确！！！！！！！！！！");
    isCorrect = true;
    if (LevelBaseControl* level = mech::CurLevel())
        level->DoInteractObjLogic(gameObject->name + "_MoveLock_Unlock");
    else
        eng::Log::Error("%s: no level controller to report to", mech::Who(*this).c_str());
}

ENG_REGISTER_COMPONENT(MoveLock, ENG_NO_BASE, ENG_FIELD(MoveLock, curAllPoses), ENG_FIELD(MoveLock, correctIndex),
                       ENG_FIELD(MoveLock, isCorrect));

}  // namespace game
