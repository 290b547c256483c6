/*
 * Checks arrow presses against a fixed sequence as a sliding window: InputDir appends a press,
 * IsCorrect compares the newest ones, and a match opens the lock and tells the level.
 */
#include "game/interactive/ArrowLock.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/interactive/MechSupport.h"
#include "game/level/LevelBaseControl.h"

namespace game {

void ArrowLock::InputDir(ArrowDirEnum dir) {
    if (isOpen) return;
    // An empty answer would open on any press; it is refused as content instead.
    if (correctDirs.empty()) {
        eng::Log::Error("%s: correctDirs is empty; the lock stays shut", mech::Who(*this).c_str());
        return;
    }
    curInputList.push_back(dir);
    if (IsCorrect()) {
        // Set before the level is told, so presses from then on are ignored, even when no level
        // controller is found.
        isOpen = true;
        eng::Log::Error("正确了！！！！！！！！！");
        if (LevelBaseControl* level = mech::CurLevel())
            level->DoInteractObjLogic(gameObject->name + "_ArrowUnlocked");
        else
            eng::Log::Error("%s: no level controller to report to", mech::Who(*this).c_str());
        return;
    }
    while (curInputList.size() > correctDirs.size()) curInputList.pop_front();
}

bool ArrowLock::IsCorrect() const {
    const size_t n = correctDirs.size();
    if (curInputList.size() < n) return false;
    // For the answer up, left, the presses right, up, left match: only the last two are compared,
    // so a wrong start needs no reset.
    return std::equal(correctDirs.begin(), correctDirs.end(), curInputList.end() - static_cast<std::ptrdiff_t>(n));
}

ENG_REGISTER_COMPONENT(ArrowLock, ENG_NO_BASE, ENG_FIELD(ArrowLock, correctDirs), ENG_FIELD(ArrowLock, isOpen));

}  // namespace game
