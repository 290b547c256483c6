/*
 * Compares the wheels' positions with the stored answer and opens the box on a match. Awake
 * collects the wheels and checks that the answer fits them; a PasswordBoxKey calls CheckPassWord
 * after its turn. Wheels are matched to answers by their order in curAllPassKey, so moving them in
 * the hierarchy changes which entry applies.
 */
#include "game/interactive/PasswordBox.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/interactive/MechSupport.h"
#include "game/interactive/PasswordBoxKey.h"
#include "game/level/LevelBaseControl.h"

namespace game {

void PasswordBox::Awake() {
    curAllPassKey.clear();
    for (PasswordBoxKey* key : gameObject->GetComponentsInChildren<PasswordBoxKey>()) curAllPassKey.emplace_back(key);
    // The two size checks point in opposite directions because the comparisons loop differently:
    // one walks the wheels and indexes correctIndex, the other walks correctIndexArray and indexes
    // the wheels. Each check keeps its loop within bounds.
    const size_t wheels = curAllPassKey.size();
    if (!haveMoreCorrect && correctIndex.size() < wheels) {
        eng::Log::Error("%s: correctIndex has %zu entries for %zu wheels; the box stays shut",
                        mech::Who(*this).c_str(), correctIndex.size(), wheels);
        contentBroken_ = true;
    }
    if (haveMoreCorrect && correctIndexArray.size() > wheels) {
        eng::Log::Error("%s: correctIndexArray has %zu entries for %zu wheels; the box stays shut",
                        mech::Who(*this).c_str(), correctIndexArray.size(), wheels);
        contentBroken_ = true;
    }
}

void PasswordBox::CheckPassWord() {
    if (contentBroken_) return;
    auto index = [&](size_t i) {
        PasswordBoxKey* key = curAllPassKey[i].Get();
        return key ? key->curRotateIndex : -1;  // a wheel gone from the scene never matches
    };
    if (!haveMoreCorrect) {
        for (size_t i = 0; i < curAllPassKey.size(); ++i)
            if (index(i) != correctIndex[i]) return;
    } else {
        // With {{1, 3}, {0}}, wheels at 3 and 0 open the box, while 2 and 0 do not. An empty list
        // accepts nothing, and wheels beyond the end of the array are not compared.
        for (size_t i = 0; i < correctIndexArray.size(); ++i) {
            const std::vector<int>& accepted = correctIndexArray[i].intArray;
            if (std::find(accepted.begin(), accepted.end(), index(i)) == accepted.end()) return;
        }
    }
    // Set before the level is told; the wheels refuse taps while it is set.
    isOpen = true;
    if (LevelBaseControl* level = mech::CurLevel())
        level->DoInteractObjLogic(gameObject->name + "_UnLock");
    else
        eng::Log::Error("%s: no level controller to report to", mech::Who(*this).c_str());
    eng::Log::Error("密码对了！！！");
}

ENG_REGISTER_COMPONENT(PasswordBox, ENG_NO_BASE, ENG_FIELD(PasswordBox, isOpen), ENG_FIELD(PasswordBox, correctIndex),
                       ENG_FIELD(PasswordBox, haveMoreCorrect), ENG_FIELD(PasswordBox, correctIndexArray));

}  // namespace game
