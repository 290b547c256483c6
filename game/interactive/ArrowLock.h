#pragma once
// ArrowLock: opens as soon as the latest presses spell the answer sequence.
#include <deque>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/serialize/FieldIO.h"

namespace game {

enum class ArrowDirEnum { up = 0, bottom = 1, left = 2, right = 3 };
ENG_ENUM_NAMES(ArrowDirEnum, {"up", ArrowDirEnum::up}, {"bottom", ArrowDirEnum::bottom},
               {"left", ArrowDirEnum::left}, {"right", ArrowDirEnum::right})

class ArrowLock : public eng::Component {
public:
    std::vector<ArrowDirEnum> correctDirs;  // oldest press first
    bool isOpen = false;
    std::deque<ArrowDirEnum> curInputList;  // the latest presses, oldest first

    void InputDir(ArrowDirEnum dir);

private:
    bool IsCorrect() const;
};

}  // namespace game
